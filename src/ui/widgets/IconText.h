#pragma once

#include "ui/widgets/TextBlock.h"

#include <QPixmap>

namespace vozurive {

// A text after a small icon: the icon stands left of the first line, centred on it, and the text
// wraps in the width beside it. The icon is decoration: assistive technology reads the text alone,
// as one node, with no image node beside it.
class IconText : public TextBlock
{
    Q_OBJECT

public:
    IconText(const QPixmap &icon, int gap, const QString &text, QWidget *parent = nullptr);

    const QPixmap &icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_icon;
};

} // namespace vozurive
