/*
 * Makes a wrapping plain-text label without a parent, so the caller must give it an owner.
 */
#include "ui/widgets/BodyText.h"

#include "ui/style/Theme.h"

#include <QLabel>

namespace vozurive {

QLabel *bodyText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::font(Theme::bodyMediumSize));
    return label;
}

} // namespace vozurive
