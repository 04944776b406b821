#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRgb>

class QApplication;

namespace vozurive {

// The application's one look: a light or a dark palette generated from the brand blue, the text
// sizes the screens use, and the named colours shared by several screens, in either scheme.
class Theme
{
public:
    // The two colour schemes: the light one the screens are described in, and a dark one made from
    // the same brand colours for a dark desktop.
    enum class Scheme { light, dark };

    // Named colours: each has a value in either scheme (see valueOf()); color() and css() give the one of
    // the scheme in use.
    enum class Role {
        brandBlue, // the brand colour drawn on surfaces: icons, bullets, focus, outlined button texts
        brandFill, // the brand colour filling an app bar or a main button, under onBrand
        brandBluePressed, // a brand-filled button while pressed
        onBrand, // text and icons on the brand fill
        onBrandDimmed, // unselected tabs: onBrand at 70 % opacity
        focusOnBlue, // keyboard focus drawn on a brand-filled button
        headerGreyBlue, // section and status headers
        linkBlue, // links and addresses
        screenBackground, // home screen background
        surface, // sheets, side menu, fields, popups, settings cards
        cardSurface, // a result card
        focusedCard, // a card with keyboard focus
        chipFill, // indicator chips
        outlineGrey, // chip outline, header rules, small grey icons
        strongText, // chip and bullet texts, status header words, card texts
        secondaryText, // secondary texts of the detail sections
        shadow, // shadows drawn at a lower opacity
        drawerHeaderRed, // side menu header
        menuHover, // hovered or focused side menu entry
        onSurface, // main text of suggestion rows and fields
        onSurfaceVariant, // secondary text and icons of the search field
        fieldOutline, // search field border
        errorText, // messages in the suggestion list
        failedText, // a row that could not be built
        accentRed, // favourite heart, layout outlines
        chevronGrey, // a card's forward arrow
        imagePlaceholder, // a photo not loaded yet
        starAmber, // rating stars
        snackBarBackground, // snack bars
        snackBarText,
        scrim, // dims the window behind a side menu or sheet
        noticeBackground, // a notice over a page (a kept copy shown)
        noticeText,
        scrollBarTrack, // the groove of every scroll bar
        scrollBarHandle, // its handle
        scrollBarHandleHover, // the handle under the mouse
        popupOutline, // the border of a menu or a choice popup
        popupShadow, // the shadow under a choice popup
        initialsBackground, // initials shown where a photo cannot load
        initialsText,
        successText, // a check that found what it asked for
        buttonOutline, // the border of a secondary button or a field
        buttonHover, // a secondary button under the mouse
    };
    using enum Role;

    // The JSON viewer's colours, the same in both schemes: it is dark in either.
    static constexpr QRgb jsonBackground = 0xFF1E1E1E;
    static constexpr QRgb jsonText = 0xFFFFFFFF; // the base text
    static constexpr QRgb jsonKey = 0xFF9CDCFE;
    static constexpr QRgb jsonPunctuation = 0xFFD4D4D4; // commas and colons
    static constexpr QRgb jsonString = 0xFFCE9178;
    static constexpr QRgb jsonNumber = 0xFFB5CEA8;
    static constexpr QRgb jsonBoolean = 0xFF569CD6;
    static constexpr QRgb jsonNull = 0xFFC586C0;
    static constexpr QRgb jsonBracket = 0xFFFFD700;

    // A role's value (ARGB) in a scheme.
    static QRgb valueOf(Role role, Scheme scheme);
    static QRgb valueOf(Role role) { return valueOf(role, scheme()); }

    // The scheme in use; ColorScheme switches it for the whole application.
    static Scheme scheme();
    static void setScheme(Scheme scheme);

    // Text sizes in logical pixels.
    static constexpr qreal bodyMediumSize = 14;
    static constexpr qreal titleMediumSize = 16;
    static constexpr qreal titleSmallSize = 14;
    static constexpr qreal labelSmallSize = 11;

    // The palette of the scheme in use, whose primary (highlight) colour is the brand blue.
    static QPalette palette();

    // The factor every text size given here is made larger by: the user's text size (1 for the
    // sizes the screens describe). TextZoom changes it, and moves the texts already made.
    static qreal textScale();
    static void setTextScale(qreal scale);

    // How much larger the desktop's font is than the 14 px body text the screens are laid out for:
    // what 100 % text size means. 1 until apply() has read the desktop's font.
    static qreal desktopTextFactor();
    // The factor a desktop font gives: its size over 14 px, kept between 0.7 and 2; 1 for Qt's own
    // fallback (Sans Serif at 9 pt, what a platform that names no font gives) or a font without size.
    static qreal desktopTextFactor(const QFont &desktopFont);

    // A font of the given size in logical pixels at the described text size (fractions kept) and
    // weight, made larger by the text scale; the application's font family unless another is given.
    static QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal, const QString &family = {});
    // The size of a font in logical pixels, whichever way its size was set.
    static qreal pixelSize(const QFont &font);
    // Sets a font's size: `pixelSize` logical pixels at the described text size, made larger by the
    // text scale; fractions kept.
    static void setPixelSize(QFont &font, qreal pixelSize);

    // The style of an icon button of the given diameter on a coloured app bar: flat and round, with a
    // light veil for hover, keyboard focus and press.
    static QString appBarButtonStyleSheet(int diameter);

    // The theme's style (Fusion with themed scroll bars), the palette of the scheme in use and the
    // body font for the whole application. The first call reads the desktop's font (the
    // application font before the theme sets its own) for desktopTextFactor().
    static void apply(QApplication &application);

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
    static QColor color(Role role) { return color(valueOf(role)); }
    // A colour at another opacity (alpha 0 to 255).
    static QColor color(QRgb argb, int alpha)
    {
        QColor result = QColor::fromRgba(argb);
        result.setAlpha(alpha);
        return result;
    }
    static QColor color(Role role, int alpha) { return color(valueOf(role), alpha); }
    // A colour as a style sheet writes it: "#RRGGBB" when opaque, else "rgba(r, g, b, a)".
    static QString css(const QColor &color);
    static QString css(QRgb argb) { return css(color(argb)); }
    static QString css(Role role) { return css(color(role)); }
};

} // namespace vozurive
