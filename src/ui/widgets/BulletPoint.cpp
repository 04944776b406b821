/*
 * Makes a bullet row from a text block and passes the same string on as its label.
 */
#include "ui/widgets/BulletPoint.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/widgets/TextBlock.h"

namespace vozurive {

namespace {

TextBlock *bulletText(const QString &text)
{
    auto *block = new TextBlock(text);
    block->setFont(Theme::font(12));
    ColorScheme::follow(block, [block] { block->setColor(Theme::color(Theme::strongText)); });
    return block;
}

} // namespace

BulletPoint::BulletPoint(const QString &text, int padding, QWidget *parent)
    : BulletPointWidget(bulletText(text), padding, text, parent)
{ }

QString BulletPoint::text() const
{
    // No copy is kept here: this reads back the label given to the base constructor.
    return label();
}

} // namespace vozurive
