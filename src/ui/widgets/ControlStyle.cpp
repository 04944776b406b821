/*
 * Styles line edits and push buttons with style sheets filled from the theme's colours. Both
 * button factories hand button() a function that writes the sheet, and button() adds the font,
 * height and focus ring they share. The colours have to be read inside the callbacks given to
 * ColorScheme::follow(), since a sheet composed beforehand would keep the old scheme's colours.
 */
#include "ui/widgets/ControlStyle.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FocusRing.h"

#include <QLineEdit>
#include <QPushButton>

namespace vozurive::ControlStyle {

using namespace Qt::StringLiterals;

namespace {

// Half of the minimum height set below: 2 * 18 gives 36 pixels, at which the button's ends are
// full half circles.
constexpr int buttonRadius = 18;

// `styleSheet` is asked again at each switch of the colour scheme.
QPushButton *button(const QString &text, QString (*styleSheet)())
{
    // Created without a parent, so the caller has to put it in a layout or give it a parent.
    auto *result = new QPushButton(text);
    result->setCursor(Qt::PointingHandCursor);
    result->setFont(Theme::font(Theme::titleSmallSize, QFont::Medium));
    result->setMinimumHeight(2 * buttonRadius);
    ColorScheme::follow(result, [result, styleSheet] { result->setStyleSheet(styleSheet()); });
    FocusRing::attach(result, buttonRadius);
    return result;
}

} // namespace

void field(QLineEdit *edit)
{
    edit->setFont(Theme::font(Theme::bodyMediumSize));
    edit->setMinimumHeight(40);
    // Padding and border add up to the same in both states, 1 + 11 and 2 + 10 across, 1 + 1 and 2
    // + 0 down, so the text does not shift when the outline thickens.
    ColorScheme::follow(edit, [edit] {
        edit->setStyleSheet(
            u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
            " padding: 1px 11px; selection-background-color: %4; selection-color: %1; }"
            "QLineEdit:focus { border: 2px solid %4; padding: 0px 10px; }"_s.arg(
                Theme::css(Theme::surface), Theme::css(Theme::onSurface), Theme::css(Theme::fieldOutline),
                Theme::css(Theme::brandBlue)));
    });
}

QPushButton *primaryButton(const QString &text)
{
    return button(text, [] {
        // The disabled rule stands last because the later of two equally specific rules wins. The
        // padding of 20 without a border equals the secondary button's 19 plus its 1 pixel border.
        return u"QPushButton { background: %1; color: %2; border: none; border-radius: %5px;"
               " padding: 0px 20px; }"
               "QPushButton:focus, QPushButton:pressed { background: %3; }"
               "QPushButton:disabled { background: %4; color: %6; }"_s.arg(
                   Theme::css(Theme::brandFill), Theme::css(Theme::onBrand),
                   Theme::css(Theme::brandBluePressed), Theme::css(Theme::headerGreyBlue),
                   QString::number(buttonRadius), Theme::css(Theme::secondaryText));
    });
}

QPushButton *secondaryButton(const QString &text)
{
    return button(text, [] {
        // A button held down under the mouse is both hovered and pressed, so the pressed rule has
        // to follow the hover rule to show.
        return u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %6px;"
               " padding: 0px 19px; }"
               "QPushButton:hover { background: %4; }"
               "QPushButton:pressed { background: %5; }"
               "QPushButton:disabled { color: %7; border-color: %5; }"_s.arg(
                   Theme::css(Theme::surface), Theme::css(Theme::brandBlue), Theme::css(Theme::buttonOutline),
                   Theme::css(Theme::buttonHover), Theme::css(Theme::headerGreyBlue),
                   QString::number(buttonRadius), Theme::css(Theme::secondaryText));
    });
}

} // namespace vozurive::ControlStyle
