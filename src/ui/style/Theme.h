#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRgb>

class QApplication;

namespace vozurive {

// The application's one look: a light palette generated from the brand blue, the text sizes the
// screens use, and the named colours shared by several screens. The desktop's dark appearance is
// ignored on purpose.
class Theme
{
public:
    // Named colours (ARGB).
    static constexpr QRgb brandBlue = 0xFF0080BA; // theme seed, app bar, icons, bullets
    static constexpr QRgb headerGreyBlue = 0xFFCCD7DD; // section and status headers
    static constexpr QRgb linkBlue = 0xFF027DB3; // links and addresses
    static constexpr QRgb screenBackground = 0xFFE0E0E0; // home screen background
    static constexpr QRgb chipFill = 0xFFB7CFD9; // indicator chips
    static constexpr QRgb grey500 = 0xFF9E9E9E; // chip outline, header rules, small grey icons
    static constexpr QRgb grey600 = 0xFF757575; // secondary texts of the detail sections
    static constexpr QRgb jsonBackground = 0xFF1E1E1E; // JSON viewer
    // The JSON viewer's syntax colours, on its dark background.
    static constexpr QRgb jsonKey = 0xFF9CDCFE;
    static constexpr QRgb jsonPunctuation = 0xFFD4D4D4; // commas and colons
    static constexpr QRgb jsonString = 0xFFCE9178;
    static constexpr QRgb jsonNumber = 0xFFB5CEA8;
    static constexpr QRgb jsonBoolean = 0xFF569CD6;
    static constexpr QRgb jsonNull = 0xFFC586C0;
    static constexpr QRgb jsonBracket = 0xFFFFD700;
    static constexpr QRgb white = 0xFFFFFFFF; // text and icons on the app bar, sheets, cards
    static constexpr QRgb white70 = 0xB2FFFFFF; // unselected tabs: white at 70 % opacity
    static constexpr QRgb black = 0xFF000000; // chip and bullet texts, status header words
    static constexpr QRgb drawerHeaderRed = 0xFFFF0000; // side menu header
    static constexpr QRgb menuHover = 0xFFEAF3F8; // hovered or focused side menu entry
    static constexpr QRgb onSurface = 0xFF1C1B1F; // main text of suggestion rows
    static constexpr QRgb onSurfaceVariant = 0xFF49454F; // secondary text and icons of the search field
    static constexpr QRgb fieldOutline = 0xFF79747E; // search field border
    static constexpr QRgb errorText = 0xFFB3261E; // messages in the suggestion list
    static constexpr QRgb failedText = 0xFFB00020; // a row that could not be built
    static constexpr QRgb accentRed = 0xFFE53935; // favourite heart, layout outlines
    static constexpr QRgb chevronGrey = 0xFF5F6368; // a card's forward arrow
    static constexpr QRgb cardSurface = 0xFFFCFDFF; // a result card
    static constexpr QRgb focusedCard = 0xFFE6F1F7; // a card with keyboard focus
    static constexpr QRgb imagePlaceholder = 0xFFEEEEEE; // a photo not loaded yet
    static constexpr QRgb starAmber = 0xFFFFC107; // rating stars
    static constexpr QRgb brandBluePressed = 0xFF005F8C; // a brand-blue button while pressed
    static constexpr QRgb focusOnBlue = 0xFFFFD54F; // keyboard focus drawn on a brand-blue button
    static constexpr QRgb snackBarBackground = 0xFF323232; // snack bars
    static constexpr QRgb scrim = 0x8A000000; // dims the window behind a side menu or sheet
    static constexpr QRgb noticeBackground = 0xFFFFF3E0; // a notice over a page (a kept copy shown)
    static constexpr QRgb noticeText = 0xFF5D4037;
    static constexpr QRgb scrollBarTrack = 0xFFEDF0F2; // the groove of every scroll bar
    static constexpr QRgb scrollBarHandle = 0xFF7A848B; // its handle
    static constexpr QRgb scrollBarHandleHover = 0xFF525D64; // the handle under the mouse
    static constexpr QRgb popupOutline = 0xFFBFC7CE; // the border of a menu or a choice popup
    static constexpr QRgb popupShadow = 0x40000000; // the shadow under a choice popup
    static constexpr QRgb initialsBackground = 0xFF4F7A91; // initials shown where a photo cannot load
    static constexpr QRgb successText = 0xFF1B6E20; // a check that found what it asked for
    static constexpr QRgb buttonOutline = 0xFF71787E; // the border of a secondary button or a field
    static constexpr QRgb buttonHover = 0xFFEAF3F8; // a secondary button under the mouse

    // Text sizes in logical pixels.
    static constexpr qreal bodyMediumSize = 14;
    static constexpr qreal titleMediumSize = 16;
    static constexpr qreal titleSmallSize = 14;
    static constexpr qreal labelSmallSize = 11;

    // The light palette whose primary (highlight) colour is the brand blue.
    static QPalette palette();

    // The factor every text size given here is made larger by: the user's text size (1 for the
    // sizes the screens describe). TextZoom changes it, and moves the texts already made.
    static qreal textScale();
    static void setTextScale(qreal scale);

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

    // The theme's style (Fusion with themed scroll bars), the light palette and the body font for
    // the whole application.
    static void apply(QApplication &application);

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
    // A named colour at another opacity (alpha 0 to 255).
    static QColor color(QRgb argb, int alpha)
    {
        QColor result = QColor::fromRgba(argb);
        result.setAlpha(alpha);
        return result;
    }
    // A colour as a style sheet writes it: "#RRGGBB" when opaque, else "rgba(r, g, b, a)".
    static QString css(const QColor &color);
    static QString css(QRgb argb) { return css(color(argb)); }
};

} // namespace vozurive
