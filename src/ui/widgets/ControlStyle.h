#pragma once

#include <QString>

class QLineEdit;
class QPushButton;

namespace vozurive {

// The look of the plain controls of the settings and saved pages, in the theme of the search
// screen: fields outlined like the search box (the outline turns brand blue and thicker with the
// focus), a filled brand-blue button for a page's main action and outlined buttons for the others.
namespace ControlStyle {

// Styles a text field.
void field(QLineEdit *edit);
// A button for the main action of its group.
QPushButton *primaryButton(const QString &text);
// A button for any other action.
QPushButton *secondaryButton(const QString &text);

} // namespace ControlStyle

} // namespace vozurive
