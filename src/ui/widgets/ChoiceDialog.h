#pragma once

#include <QDialog>
#include <QVariant>
#include <vector>

namespace vozurive {

class RadioButtonTile;

// A compact modal dialog with a title and one radio row per choice. Tapping a row reports its value;
// tapping the selected row again reports no value (an invalid QVariant). The dialog closes at the
// first report, and closes without one when dismissed.
class ChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        QString label;
        QVariant value;
    };

    ChoiceDialog(const QString &title, const std::vector<Choice> &choices, const QVariant &selected,
                 QWidget *parent);

    QString title() const { return windowTitle(); }
    // The row of each choice, in order.
    const std::vector<RadioButtonTile *> &rows() const { return m_rows; }

signals:
    // A row was tapped: its value, or an invalid QVariant when the selected row was tapped again.
    void choiceChanged(const QVariant &value);

private:
    std::vector<RadioButtonTile *> m_rows;
};

} // namespace vozurive
