#pragma once

#include "ui/style/Theme.h"

#include <QObject>
#include <QPalette>

class QWidget;

namespace vozurive {

// Switches the whole application between the light and the dark scheme without a restart. Widgets
// that read the theme's colours when they paint are repainted; those that bake colours where they
// are made (style sheets, icons, palettes, fills) make them again through follow().
class ColorScheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The one switch of the application.
    static ColorScheme &instance();

    // Makes `scheme` the theme's, sets the application palette to it, tells the followers and
    // repaints every widget. Nothing happens when it is the scheme in use.
    void setScheme(Theme::Scheme scheme);

    // Runs `restyle` now and again after every switch, for as long as `context` lives: the one way
    // a widget that bakes the theme's colours follows the scheme.
    template<typename Restyle> static void follow(QObject *context, Restyle restyle)
    {
        restyle();
        connect(&instance(), &ColorScheme::changed, context, std::move(restyle));
    }

    // Gives `widget` the theme's `color` for one role of its palette, in either scheme.
    static void setPaletteColor(QWidget *widget, QPalette::ColorRole role, Theme::Role color);

signals:
    void changed();
};

} // namespace vozurive
