#pragma once

#include "core/saved/SavedItem.h"

#include <QWidget>

class QToolButton;

namespace vozurive {

class Tappable;
class TextBlock;

// One saved doctor or location on the Saved page: its kind, name and when it was saved, which open
// the record as a whole by a tap (or Enter), and a button that removes it (Delete does the same
// while the row has the focus), and for a doctor a toggle of the alerts of earlier appointments. The
// row only reports; the page acts.
class SavedItemRow : public QWidget
{
    Q_OBJECT

public:
    explicit SavedItemRow(const SavedItem &item, QWidget *parent = nullptr);

    const SavedItem &item() const { return m_item; }
    // The part that opens the record; it takes the row's focus.
    Tappable *opener() const { return m_opener; }
    QToolButton *removeButton() const { return m_remove; }
    // The checkable "Tell me about earlier appointments" of a doctor; null for a location.
    QToolButton *alertsButton() const { return m_alerts; }
    // Shows the alerts on or off without reporting it.
    void showAlerts(bool on);

    // "Doctor, saved January 2, 2027", in the user's time zone.
    QString description() const;
    // What the kept answer says of the record (a doctor's specialties, the address), shown under
    // the name and read with it; empty until known.
    void setSummary(const QString &summary);
    QString summary() const;

signals:
    void openRequested(const SavedItem &item);
    void removeRequested(const SavedItem &item);
    // The user turned the alerts of earlier appointments on or off.
    void alertsToggled(const SavedItem &item, bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Names the opener for assistive technology: the name, the summary and the description.
    void nameOpener();

    SavedItem m_item;
    TextBlock *m_summary;
    Tappable *m_opener;
    QToolButton *m_remove;
    QToolButton *m_alerts = nullptr;
};

} // namespace vozurive
