#include "ui/style/Theme.h"

#include "ui/style/ThemeStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Logical pixels per point at the 96 dpi the desktop's logical coordinates are based on.
constexpr qreal pixelsPerPoint = 96.0 / 72.0;

// Read and written on the UI thread only, like the fonts it sizes.
qreal currentTextScale = 1;

} // namespace

QPalette Theme::palette()
{
    // Tones of the brand blue for a light scheme: a dark primary for text on light surfaces,
    // a pale container tone for buttons and hovered rows.
    const QColor primary = color(brandBlue);
    const QColor text(0x19, 0x1C, 0x1E);
    const QColor surface(0xF8, 0xF9, 0xFC);
    const QColor container(0xDC, 0xEE, 0xF8);
    const QColor outline(0x71, 0x78, 0x7E);

    QPalette palette;
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Window, surface);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, container);
        palette.setColor(group, QPalette::ToolTipBase, text);
        palette.setColor(group, QPalette::ToolTipText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, outline);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, container);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor(0xE7, 0xEC, 0xF0));
        palette.setColor(group, QPalette::Mid, QColor(0xBF, 0xC7, 0xCE));
        palette.setColor(group, QPalette::Dark, outline);
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 0x60));
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, color(linkBlue));
        palette.setColor(group, QPalette::LinkVisited, color(linkBlue));
    }
    const QColor disabledText(0x19, 0x1C, 0x1E, 0x61);
    palette.setColor(QPalette::Disabled, QPalette::Window, surface);
    palette.setColor(QPalette::Disabled, QPalette::Base, surface);
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0xE7, 0xEC, 0xF0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x9E, 0xB6, 0xC4));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return palette;
}

QFont Theme::font(qreal pixelSize, QFont::Weight weight, const QString &family)
{
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    setPixelSize(font, pixelSize);
    font.setWeight(weight);
    return font;
}

qreal Theme::pixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pixelsPerPoint;
}

qreal Theme::textScale()
{
    return currentTextScale;
}

void Theme::setTextScale(qreal scale)
{
    currentTextScale = scale;
}

void Theme::setPixelSize(QFont &font, qreal pixelSize)
{
    font.setPointSizeF(pixelSize * currentTextScale / pixelsPerPoint);
}

QString Theme::css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb).toUpper();
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QString Theme::appBarButtonStyleSheet(int diameter)
{
    return u"QToolButton { border: none; border-radius: %1px; background: transparent; }"
           "QToolButton:hover { background: %2; }"
           "QToolButton:focus { background: %3; }"
           "QToolButton:pressed { background: %4; }"_s.arg(QString::number(diameter / 2),
                                                           css(color(white, 40)), css(color(white, 56)),
                                                           css(color(white, 80)));
}

void Theme::apply(QApplication &application)
{
    QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(palette());
    // Reading the system's font configuration is a large part of the start. It runs on a worker
    // beside the first frame and the options requests; text laid out before it is done waits for it.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    QFont body = QApplication::font();
    // Roboto where it is installed, the desktop's font otherwise.
    body.setFamilies({ u"Roboto"_s, body.family() });
    setPixelSize(body, bodyMediumSize);
    application.setFont(body);
}

} // namespace vozurive
