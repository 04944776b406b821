#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace vozurive {

class RadioButtonTile;

// A compact dialog with a title and one radio row per choice, drawn as a card with a border and a
// shadow over its window, next to the control that opened it (below it, or above where there is no
// room below) and always inside the window. Tapping a row reports its value; tapping the selected
// row again reports no value (an invalid QVariant). The dialog closes at the first report, and
// closes without one when dismissed: Escape, or a click beside the card. While it is open it holds
// the keyboard (Tab cycles through its rows); when it closes, the focus goes back where it was.
class ChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        QString label;
        QVariant value;
    };

    // The dialog lies over the window of `parent`.
    ChoiceDialog(const QString &title, const std::vector<Choice> &choices, const QVariant &selected,
                 QWidget *parent);

    QString title() const { return windowTitle(); }
    // The row of each choice, in order.
    const std::vector<RadioButtonTile *> &rows() const { return m_rows; }
    // The visible card, in the window's coordinates like the dialog itself.
    QWidget *card() const { return m_card; }

    // Opens the dialog next to `anchor` (centred in the window without one).
    void openNextTo(QWidget *anchor);

    // Where a card of `size` goes beside `anchor` within `area` (all in one coordinate system):
    // below the anchor, its left edges lined up, else above it, moved in from the area's edges.
    static QRect placeNextTo(const QRect &anchor, const QSize &size, const QRect &area);

    // Room kept between the card and the anchor, and between the card and the window's edges.
    static constexpr int gap = 4;
    static constexpr int margin = 8;

signals:
    // A row was tapped: its value, or an invalid QVariant when the selected row was tapped again.
    void choiceChanged(const QVariant &value);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Covers the window and puts the card in its place.
    void fitToWindow();

    QWidget *m_card;
    std::vector<RadioButtonTile *> m_rows;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_focusBefore;
};

} // namespace vozurive
