#pragma once

#include "core/saved/SavedItem.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vozurive {

struct AppContext;
class PageAppBar;
class SavedItemRow;

// The page of saved doctors and locations, newest first: each row opens its record's detail,
// fetched afresh by its identifier (or read from the kept copy when the service cannot be reached),
// and can be removed. With nothing saved it says how to save. The list follows the store: a record
// saved or removed elsewhere shows here once the store has it. Above the list, a line says what is
// wrong with the saved items' file, when something is (for one that can only be read: that saving
// is off).
class SavedPage : public QWidget
{
    Q_OBJECT

public:
    // `returnTo` names the screen the back arrow goes to.
    SavedPage(const AppContext &context, const QString &returnTo, QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_appBar; }
    QList<SavedItemRow *> rows() const { return m_rows; }
    // Says how to save while the list is empty, or why nothing can be saved.
    QLabel *emptyText() const { return m_empty; }
    // What went wrong with the saved items' file, when something did.
    QLabel *storeNotice() const { return m_storeNotice; }

    // Reads the list from the store again and then builds the rows.
    void refresh();
    // Whether the rows show what their kept answers say of the records (read after the rows are
    // built, off the UI thread).
    bool showsSummaries() const { return m_showsSummaries; }

private:
    void showState();
    void showRows(const QList<SavedItem> &items);
    void showSummaries(const QList<SavedItem> &items);
    void open(const SavedItem &item);
    void remove(const SavedItem &item);
    // Turns the alerts of earlier appointments on or off; the row goes back when that fails.
    void setAlerts(const SavedItem &item, bool on);
    SavedItemRow *rowOf(const SavedItem &item) const;

    const AppContext &m_context;
    QString m_returnTo;
    PageAppBar *m_appBar;
    QLabel *m_storeNotice;
    QLabel *m_empty;
    QVBoxLayout *m_list;
    QList<SavedItemRow *> m_rows;
    quint64 m_generation = 0;
    bool m_showsSummaries = false;
};

} // namespace vozurive
