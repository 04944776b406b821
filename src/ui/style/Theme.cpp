/*
 * Keeps the scheme, the text scale and the desktop's text factor as file-wide state and derives
 * colours, palettes, fonts and style sheet texts from them on request. A role goes through
 * values() to a pair of ARGB values, of which valueOf() picks one; palette() mixes such roles with
 * the fixed colours of tones(). Sizes for font() and apply() pass through setPixelSize(), which
 * multiplies in the text scale and stores points. The setters only store a value: widgets already
 * made change when ColorScheme or TextZoom hands it on to them.
 */
#include "ui/style/Theme.h"

#include "ui/style/ThemeStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>
#include <algorithm>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Logical pixels per point at the 96 dpi the desktop's logical coordinates are based on.
constexpr qreal pixelsPerPoint = 96.0 / 72.0;

// Read and written on the UI thread only, like the fonts it sizes.
qreal currentTextScale = 1;
Theme::Scheme currentScheme = Theme::Scheme::light;
// Empty until the first apply(); being empty is also how apply() knows that the application font
// is still the desktop's own.
std::optional<qreal> desktopFactor;

struct SchemeValues
{
    QRgb light;
    QRgb dark;
};

// The dark values darken the brand blue where it is filled behind white and lighten it where it is
// drawn on a surface; surfaces are near-black greys tinted towards the brand blue, and every text
// keeps 4.5:1 against what it stands on.
constexpr SchemeValues values(Theme::Role role)
{
    using R = Theme::Role;
    // There is no default label, so a compiler that warns about unhandled enumerators can name a
    // role added without its pair of values.
    switch (role) {
    case R::brandBlue:
        return { 0xFF0080BA, 0xFF5CB8E6 };
    case R::brandFill:
        return { 0xFF0080BA, 0xFF004A6E };
    case R::brandBluePressed:
        return { 0xFF005F8C, 0xFF00344F };
    case R::onBrand:
        return { 0xFFFFFFFF, 0xFFFFFFFF };
    case R::onBrandDimmed:
        return { 0xB2FFFFFF, 0xB2FFFFFF };
    case R::focusOnBlue:
        return { 0xFFFFD54F, 0xFFFFD54F };
    case R::headerGreyBlue:
        return { 0xFFCCD7DD, 0xFF2A3942 };
    case R::linkBlue:
        return { 0xFF027DB3, 0xFF6CC4F0 };
    case R::screenBackground:
        return { 0xFFE0E0E0, 0xFF121417 };
    case R::surface:
        return { 0xFFFFFFFF, 0xFF1F2327 };
    case R::cardSurface:
        return { 0xFFFCFDFF, 0xFF1C2024 };
    case R::focusedCard:
        return { 0xFFE6F1F7, 0xFF233746 };
    case R::chipFill:
        return { 0xFFB7CFD9, 0xFF2E4855 };
    case R::outlineGrey:
        return { 0xFF9E9E9E, 0xFF7D868C };
    case R::strongText:
        return { 0xFF000000, 0xFFE8EBED };
    case R::secondaryText:
        return { 0xFF757575, 0xFFA9B2B8 };
    case R::shadow:
        return { 0xFF000000, 0xFF000000 };
    case R::drawerHeaderRed:
        return { 0xFFFF0000, 0xFFB71C1C };
    case R::menuHover:
        return { 0xFFEAF3F8, 0xFF24333D };
    case R::onSurface:
        return { 0xFF1C1B1F, 0xFFE3E5E8 };
    case R::onSurfaceVariant:
        return { 0xFF49454F, 0xFFC4C9CE };
    case R::fieldOutline:
        return { 0xFF79747E, 0xFF8C959C };
    case R::errorText:
        return { 0xFFB3261E, 0xFFFF8A80 };
    case R::failedText:
        return { 0xFFB00020, 0xFFFF8A80 };
    case R::accentRed:
        return { 0xFFE53935, 0xFFEF5350 };
    case R::chevronGrey:
        return { 0xFF5F6368, 0xFF9AA3A9 };
    case R::imagePlaceholder:
        return { 0xFFEEEEEE, 0xFF2B3034 };
    case R::starAmber:
        return { 0xFFFFC107, 0xFFFFC107 };
    case R::snackBarBackground:
        return { 0xFF323232, 0xFF3A4046 };
    case R::snackBarText:
        return { 0xFFFFFFFF, 0xFFFFFFFF };
    case R::scrim:
        return { 0x8A000000, 0x8A000000 };
    case R::noticeBackground:
        return { 0xFFFFF3E0, 0xFF3A2F20 };
    case R::noticeText:
        return { 0xFF5D4037, 0xFFFFD9A0 };
    case R::scrollBarTrack:
        return { 0xFFEDF0F2, 0xFF1A1E21 };
    case R::scrollBarHandle:
        return { 0xFF7A848B, 0xFF6F7980 };
    case R::scrollBarHandleHover:
        return { 0xFF525D64, 0xFF9AA3A9 };
    case R::popupOutline:
        return { 0xFFBFC7CE, 0xFF48525A };
    case R::popupShadow:
        return { 0x40000000, 0x80000000 };
    case R::initialsBackground:
        return { 0xFF4F7A91, 0xFF3E6578 };
    case R::initialsText:
        return { 0xFFFFFFFF, 0xFFFFFFFF };
    case R::successText:
        return { 0xFF1B6E20, 0xFF81C784 };
    case R::buttonOutline:
        return { 0xFF71787E, 0xFF8C959C };
    case R::buttonHover:
        return { 0xFFEAF3F8, 0xFF24333D };
    }
    // Reached only by a value that has no case above: black in the light scheme, white in the dark
    // one.
    return { 0xFF000000, 0xFFFFFFFF };
}

struct PaletteTones
{
    QColor window;
    QColor text;
    QColor base;
    QColor container; // buttons and alternate rows
    QColor outline;
    QColor midlight;
    QColor mid;
    QColor highlight;
    QColor disabledText;
    QColor disabledHighlight;
};

// Tones of the brand blue: for the light scheme a dark text on light surfaces and a pale container
// tone for buttons and hovered rows; for the dark one the reverse.
PaletteTones tones(Theme::Scheme scheme)
{
    // Both lists are filled by position, so their entries must stay in the order of the fields of
    // PaletteTones; nearly all are QColor values that would swap without an error.
    if (scheme == Theme::Scheme::dark)
        return { QColor(0x1A, 0x1D, 0x20),
                 QColor(0xE3, 0xE5, 0xE8),
                 Theme::color(Theme::valueOf(Theme::surface, scheme)),
                 QColor(0x24, 0x33, 0x3D),
                 QColor(0x8C, 0x95, 0x9C),
                 QColor(0x2B, 0x30, 0x34),
                 QColor(0x48, 0x52, 0x5A),
                 Theme::color(Theme::valueOf(Theme::brandFill, scheme)),
                 QColor(0xE3, 0xE5, 0xE8, 0x61),
                 QColor(0x2E, 0x48, 0x55) };
    // The disabled text is the normal text colour at alpha 0x61, which is 97 of 255 or about 38 %,
    // so it fades towards whatever it stands on.
    return { QColor(0xF8, 0xF9, 0xFC),       QColor(0x19, 0x1C, 0x1E),
             QColor(0xFF, 0xFF, 0xFF),       QColor(0xDC, 0xEE, 0xF8),
             QColor(0x71, 0x78, 0x7E),       QColor(0xE7, 0xEC, 0xF0),
             QColor(0xBF, 0xC7, 0xCE),       Theme::color(Theme::valueOf(Theme::brandFill, scheme)),
             QColor(0x19, 0x1C, 0x1E, 0x61), QColor(0x9E, 0xB6, 0xC4) };
}

} // namespace

QRgb Theme::valueOf(Role role, Scheme scheme)
{
    const SchemeValues both = values(role);
    return scheme == Scheme::dark ? both.dark : both.light;
}

Theme::Scheme Theme::scheme()
{
    return currentScheme;
}

void Theme::setScheme(Scheme scheme)
{
    // Stores the value and nothing more. ColorScheme::setScheme() compares with the old value
    // before calling this, then renews the palette and the widgets; a direct call leaves those in
    // the old colours.
    currentScheme = scheme;
}

QPalette Theme::palette()
{
    const PaletteTones tone = tones(currentScheme);
    const QColor onBrandColour = color(onBrand);
    const QColor link = color(linkBlue);

    QPalette palette;
    // Active and inactive windows get the same colours, so a window looks no different when it
    // loses the focus.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Window, tone.window);
        palette.setColor(group, QPalette::WindowText, tone.text);
        palette.setColor(group, QPalette::Base, tone.base);
        palette.setColor(group, QPalette::AlternateBase, tone.container);
        // Tooltips swap the text and base colours, which sets them off from the window in either
        // scheme.
        palette.setColor(group, QPalette::ToolTipBase, tone.text);
        palette.setColor(group, QPalette::ToolTipText, tone.base);
        palette.setColor(group, QPalette::PlaceholderText, tone.outline);
        palette.setColor(group, QPalette::Text, tone.text);
        palette.setColor(group, QPalette::Button, tone.container);
        palette.setColor(group, QPalette::ButtonText, tone.text);
        palette.setColor(group, QPalette::BrightText, onBrandColour);
        // In the dark scheme the base (0x1F2327) is darker than midlight (0x2B3034), so midlight
        // serves as the light edge there; in the light scheme the white base does.
        palette.setColor(group, QPalette::Light, currentScheme == Scheme::dark ? tone.midlight : tone.base);
        palette.setColor(group, QPalette::Midlight, tone.midlight);
        palette.setColor(group, QPalette::Mid, tone.mid);
        palette.setColor(group, QPalette::Dark, tone.outline);
        palette.setColor(group, QPalette::Shadow, color(shadow, 0x60));
        // The highlight comes from brandFill, not brandBlue, because white text stands on it: in
        // the dark scheme brandBlue is a pale blue made for drawing on surfaces.
        palette.setColor(group, QPalette::Highlight, tone.highlight);
        palette.setColor(group, QPalette::HighlightedText, onBrandColour);
        palette.setColor(group, QPalette::Link, link);
        palette.setColor(group, QPalette::LinkVisited, link);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, tone.window);
    // A disabled field takes the window's colour as its base and so loses its raised look, while a
    // disabled button falls back from the container tone to midlight.
    palette.setColor(QPalette::Disabled, QPalette::Base, tone.window);
    palette.setColor(QPalette::Disabled, QPalette::Button, tone.midlight);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, tone.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, tone.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, tone.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, tone.disabledHighlight);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, onBrandColour);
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
    // QFont gives -1 for the pixel size of a font set in points, which selects the conversion:
    // 10.5 pt × 96 / 72 = 14 px. The text scale is not taken out again, so a 14 px font made at
    // scale 1.5 reads as 21 px here.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pixelsPerPoint;
}

qreal Theme::textScale()
{
    return currentTextScale;
}

void Theme::setTextScale(qreal scale)
{
    // TextZoom::setScale() works out its ratio and notes the widgets' font sizes before it calls
    // this, since both need the old factor. The scale must be above zero: that ratio divides by
    // it, and font sizes are multiplied by it.
    currentTextScale = scale;
}

qreal Theme::desktopTextFactor()
{
    return desktopFactor.value_or(1);
}

qreal Theme::desktopTextFactor(const QFont &desktopFont)
{
    const bool qtFallback = desktopFont.family() == u"Sans Serif"_s && desktopFont.pointSizeF() == 9;
    const qreal size = pixelSize(desktopFont);
    // Without this test the fallback font, 9 pt or 12 px, would give 12 / 14, about 0.86, and
    // shrink the text on platforms that name no font. The negated comparison covers zero and
    // negative sizes, and would catch NaN as well.
    if (qtFallback || !(size > 0))
        return 1;
    // An 11 pt desktop font is 14.67 px and gives about 1.05. The limits are reached at 9.8 px and
    // 28 px.
    return std::clamp(size / bodyMediumSize, 0.7, 2.0);
}

void Theme::setPixelSize(QFont &font, qreal pixelSize)
{
    // The size is set in points because QFont takes pixel sizes only as integers. 14 px becomes
    // 10.5 pt at scale 1 and 15.75 pt at scale 1.5.
    font.setPointSizeF(pixelSize * currentTextScale / pixelsPerPoint);
}

QString Theme::css(const QColor &color)
{
    // The hex form drops the alpha, so only opaque colours may use it: brandBlue in the light
    // scheme gives "#0080BA", while onBrand at alpha 40 gives "rgba(255, 255, 255, 40)", with
    // alpha from 0 to 255.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb).toUpper();
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QString Theme::appBarButtonStyleSheet(int diameter)
{
    // The order of the rules matters: when several states hold at once, the later rule wins, so a
    // press shows over the focus and the focus over hovering. The radius is half the diameter,
    // rounded down for an odd one.
    return u"QToolButton { border: none; border-radius: %1px; background: transparent; }"
           "QToolButton:hover { background: %2; }"
           "QToolButton:focus { background: %3; }"
           "QToolButton:pressed { background: %4; }"_s.arg(QString::number(diameter / 2),
                                                           css(color(onBrand, 40)), css(color(onBrand, 56)),
                                                           css(color(onBrand, 80)));
}

void Theme::apply(QApplication &application)
{
    // The style is set before the palette, so that the theme's palette is the one left in force.
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(palette());
    // Reading the system's font configuration is a large part of the start. It runs on a worker
    // beside the first frame and the options requests; text laid out before it is done waits for it.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    QFont body = QApplication::font();
    // Read only once and before setFont() below: on a later call the application font is the
    // theme's own, and its size would say nothing about the desktop.
    if (!desktopFactor)
        desktopFactor = desktopTextFactor(body);
    // Roboto where it is installed, the desktop's font otherwise.
    body.setFamilies({ u"Roboto"_s, body.family() });
    setPixelSize(body, bodyMediumSize);
    application.setFont(body);
}

} // namespace vozurive
