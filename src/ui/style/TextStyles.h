#pragma once

#include "ui/style/Theme.h"

#include <QColor>
#include <QFont>
#include <optional>

class QLabel;
class QWidget;

namespace vozurive {

// A text style derived from the surrounding text: a size, and optionally a colour, weight and
// underline; everything else (family, line height) comes from the font it is applied to.
struct TextStyle
{
    qreal size = Theme::bodyMediumSize;
    std::optional<QColor> color;
    std::optional<QFont::Weight> weight;
    bool underline = false;

    // The inherited font with this style's size, weight and decoration.
    QFont font(const QFont &inherited) const;
    // Applies the style to a widget's font and text colour.
    void applyTo(QWidget *widget) const;
};

// The three styles shared by several screens, each derived from the theme's medium body size.
namespace TextStyles {

// Specialties lines of doctor cards: 0.8 × body size, bold.
TextStyle specialtyServiceStyle(qreal bodySize = Theme::bodyMediumSize);
// Phone numbers, e-mail addresses, "Read more": 0.85 × body size, link blue, underlined.
TextStyle linkStyle(qreal bodySize = Theme::bodyMediumSize);
// Tappable addresses; identical to the link style.
TextStyle addressStyle(qreal bodySize = Theme::bodyMediumSize);

} // namespace TextStyles

} // namespace vozurive
