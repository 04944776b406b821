/*
 * Switches the scheme in a fixed order: the theme's stored scheme changes first, so that the
 * palette, the followers' restyling and the repaints after it read the new colours.
 */
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QWidget>

namespace vozurive {

Q_GLOBAL_STATIC(ColorScheme, theSwitch)

ColorScheme &ColorScheme::instance()
{
    return *theSwitch();
}

void ColorScheme::setScheme(Theme::Scheme scheme)
{
    if (scheme == Theme::scheme())
        return;
    Theme::setScheme(scheme);
    QApplication::setPalette(Theme::palette());
    emit changed();
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

void ColorScheme::setPaletteColor(QWidget *widget, QPalette::ColorRole role, Theme::Role color)
{
    // Passed as the context, the widget ends the connection when destroyed.
    follow(widget, [widget, role, color] {
        QPalette palette = widget->palette();
        palette.setColor(role, Theme::color(color));
        widget->setPalette(palette);
    });
}

} // namespace vozurive
