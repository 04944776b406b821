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
    static constexpr QRgb grey500 = 0xFF9E9E9E; // chip outline
    static constexpr QRgb jsonBackground = 0xFF1E1E1E; // JSON viewer

    // Text sizes in logical pixels.
    static constexpr qreal bodyMediumSize = 14;
    static constexpr qreal titleMediumSize = 16;
    static constexpr qreal titleSmallSize = 14;
    static constexpr qreal labelSmallSize = 11;

    // The light palette whose primary (highlight) colour is the brand blue.
    static QPalette palette();

    // A font of the given size in logical pixels (fractions kept) and weight; the application's
    // font family unless another is given.
    static QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal, const QString &family = {});
    // The size of a font in logical pixels, whichever way its size was set.
    static qreal pixelSize(const QFont &font);
    // Sets a font's size in logical pixels, keeping fractions.
    static void setPixelSize(QFont &font, qreal pixelSize);

    // The style of an icon button of the given diameter on a coloured app bar: flat and round, with a
    // light veil for hover, keyboard focus and press.
    static QString appBarButtonStyleSheet(int diameter);

    // Fusion style, the light palette and the body font for the whole application.
    static void apply(QApplication &application);

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
};

} // namespace vozurive
