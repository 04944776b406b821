#pragma once

#include "ui/widgets/Semantics.h"

#include <optional>

class QCheckBox;
class QLabel;

namespace vozurive {

class TextBlock;

// A row of the filter panel: a compact check box, an optional image, an optional label on one
// line cut with an ellipsis, and with the show-count flag " - (count)". Read as one node: the
// label, ",, ", the count and " matches" when counts are announced (label given and show-count
// on), else the label alone, with the role and ticked state of a check box and a toggle action.
// The row itself is the Tab stop (with a focus ring); a click anywhere on it, Space or Enter toggle
// the box. The count stands right after the label, however wide the row is.
class CheckBoxTile : public Semantics
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<QString> label;
        QWidget *image = nullptr; // taken over by the tile
        bool value = false;
        qint64 count = 0;
        bool showCount = false;
        bool ellipsis = true;
    };

    explicit CheckBoxTile(const Options &options, QWidget *parent = nullptr);

    bool value() const;
    QCheckBox *checkBox() const { return m_box; }
    // The " - (count)" text, empty when counts are not shown.
    QString countText() const;

signals:
    // The user ticked or unticked the box; the owner decides what the tile shows next.
    void changed(bool value);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCheckBox *m_box;
    QLabel *m_count = nullptr;
};

} // namespace vozurive
