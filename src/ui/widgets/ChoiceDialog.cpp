/*
 * Builds one radio row per choice and turns the first row report into a signal followed by
 * closing.
 */
#include "ui/widgets/ChoiceDialog.h"

#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/SectionHeading.h"

#include <QVBoxLayout>

namespace vozurive {

ChoiceDialog::ChoiceDialog(const QString &title, const std::vector<Choice> &choices, const QVariant &selected,
                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    // Closing also deletes the dialog, so it must be created with new and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(6);
    column->addWidget(new SectionHeading(title));
    column->addSpacing(6);
    for (const Choice &choice : choices) {
        auto *row = new RadioButtonTile(choice.label, choice.value, selected);
        connect(row, &RadioButtonTile::changed, this, [this](const QVariant &value) {
            // Reported before closing, while the dialog is still open for its receivers.
            emit choiceChanged(value);
            close();
        });
        column->addWidget(row);
        m_rows.push_back(row);
    }
    // Keyboard focus starts on the selected row, or on the first.
    for (RadioButtonTile *row : m_rows) {
        // The loop ends at the first selected row, or at the last row, where it falls back to the
        // first. No choices means no focus change.
        if (row->isSelected() || row == m_rows.back()) {
            (row->isSelected() ? row : m_rows.front())->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    column->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace vozurive
