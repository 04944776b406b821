#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace vozurive {

// Icons of the Material Design icon font, named by their ligature ("school", "place", "menu").
// The font is loaded once from the system's font folder; when it is missing, icons draw nothing
// and the program goes on.
class MaterialIcons
{
public:
    // The icon font at the given size in logical pixels; the application font when it is missing.
    static QFont font(qreal pixelSize);
    // True when the icon font could be loaded.
    static bool available();

    // Draws the named icon centred in the rectangle, in the colour, as large as the rectangle's
    // shorter side.
    static void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);
    // The named icon as a square pixmap of the side (logical pixels) for the device pixel ratio.
    static QPixmap pixmap(const QString &name, int side, const QColor &color, qreal devicePixelRatio = 1.0);
    // The named icon in the colour; the disabled form is drawn at 38 % opacity.
    static QIcon icon(const QString &name, const QColor &color);
};

} // namespace vozurive
