/*
 * Draws icons as text in an icon font, so colour and size can be chosen at each call. Both ways of
 * getting an icon, the fixed pixmap and the QIcon with its engine, end in MaterialIcons::paint.
 * All of it rests on fontFamily, whose empty result means that the font is missing.
 */
#include "ui/style/MaterialIcons.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QRectF>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString &fontFamily()
{
    // Runs on the first call only, and its result is kept for the whole run, a failure included: a
    // font installed later is not picked up until the next start.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s);
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

// Draws the icon at whatever size and state Qt asks for, so icons stay sharp at any scale.
class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(std::move(color))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        // Scales the colour's own opacity, so a half-transparent icon goes from 0.5 to 0.19 when
        // disabled.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38);
        MaterialIcons::paint(*painter, rect, m_name, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        // A new pixmap has undefined content, so it is cleared before drawing.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return result;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_name, m_color); }
    QString key() const override { return u"vozurive-material-icon"_s; }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

QFont MaterialIcons::font(qreal pixelSize)
{
    QFont font = fontFamily().isEmpty() ? QFont() : QFont(fontFamily());
    // A pixel size must be above zero; 0.4 would round to 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps Qt from taking glyphs from another font when this one lacks them.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool MaterialIcons::available()
{
    return !fontFamily().isEmpty();
}

void MaterialIcons::paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    if (!available() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(qMin(rect.width(), rect.height())));
    painter.setPen(color);
    // The font turns the name into one glyph through its ligature table.
    painter.drawText(rect, Qt::AlignCenter, name);
    painter.restore();
}

QPixmap MaterialIcons::pixmap(const QString &name, int side, const QColor &color, qreal devicePixelRatio)
{
    // The side in device pixels: 24 at a ratio of 1.5 gives 36.
    const int physical = qMax(1, qRound(side * devicePixelRatio));
    QPixmap result(physical, physical);
    result.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed and returned.
        QPainter painter(&result);
        paint(painter, QRectF(0, 0, physical, physical), name, color);
    }
    // Set only after drawing, because a painter on a pixmap with a ratio scales its coordinates,
    // and the rectangle above is already in device pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon MaterialIcons::icon(const QString &name, const QColor &color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(name, color));
}

} // namespace vozurive
