/*
 * Applies a style on top of a widget's existing font and palette, changing only what the style
 * sets.
 */
#include "ui/style/TextStyles.h"

#include <QPalette>
#include <QWidget>

namespace vozurive {

QFont TextStyle::font(const QFont &inherited) const
{
    QFont result = inherited;
    Theme::setPixelSize(result, size);
    if (weight)
        result.setWeight(*weight);
    // A false value leaves an underline of the inherited font in place.
    if (underline)
        result.setUnderline(true);
    return result;
}

void TextStyle::applyTo(QWidget *widget) const
{
    widget->setFont(font(widget->font()));
    if (color) {
        QPalette palette = widget->palette();
        // Both roles are set because widgets differ in which one they draw their text with.
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
        widget->setPalette(palette);
    }
}

namespace TextStyles {

TextStyle specialtyServiceStyle(qreal bodySize)
{
    // The default body size of 14 gives 11.2 pixels.
    return { .size = bodySize * 0.8, .color = std::nullopt, .weight = QFont::Bold, .underline = false };
}

TextStyle linkStyle(qreal bodySize)
{
    // The default gives 11.9 pixels.
    return { .size = bodySize * 0.85,
             .color = Theme::color(Theme::linkBlue),
             .weight = std::nullopt,
             .underline = true };
}

TextStyle addressStyle(qreal bodySize)
{
    return linkStyle(bodySize);
}

} // namespace TextStyles

} // namespace vozurive
