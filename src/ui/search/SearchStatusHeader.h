#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace vozurive {

class Semantics;

// The strip over a panel's results: the match count, " doctors within ", the radius link,
// " ordered by " and the sort link, wrapping as the width requires; at its right end the filter
// button and the clear-filters icon. The whole strip is read as one label. On a wide window the
// strip's content keeps to the readable column.
class SearchStatusHeader : public QWidget
{
    Q_OBJECT

public:
    struct Status
    {
        QString searchType; // "doctors" or "locations"
        int matchCount = 0;
        std::optional<qint64> radiusMiles;
        std::optional<QString> sortDescription;
        int filterCount = 0;
        bool offerFilters = false; // at least one filter group is to be displayed
        QString accessibleLabel;
    };

    explicit SearchStatusHeader(QWidget *parent = nullptr);

    void setStatus(const Status &status);

    // The pieces, for reading what is shown.
    QPushButton *countLink() const { return m_count; }
    QLabel *withinText() const { return m_within; }
    QPushButton *radiusLink() const { return m_radius; }
    QLabel *orderedByText() const { return m_orderedBy; }
    QPushButton *sortLink() const { return m_sort; }
    QPushButton *filterButton() const { return m_filter; }
    QToolButton *clearFiltersButton() const { return m_clearFilters; }
    Semantics *node() const { return m_node; }
    // The pieces of the left part that are shown, in order, joined.
    QString text() const;

    // The filter button's text for a number of active filters.
    static QString filterButtonText(int filterCount);

signals:
    void countTapped();
    void radiusTapped();
    void sortTapped();
    void filterTapped();
    void clearFiltersTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Semantics *m_node;
    QPushButton *m_count;
    QLabel *m_within;
    QPushButton *m_radius;
    QLabel *m_orderedBy;
    QPushButton *m_sort;
    QPushButton *m_filter;
    QToolButton *m_clearFilters;
};

} // namespace vozurive
