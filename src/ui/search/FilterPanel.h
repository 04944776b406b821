#pragma once

#include "core/search/ParameterChoice.h"
#include "ui/search/FilterSnapshot.h"

#include <QWidget>

namespace vozurive {

class PinnedHeaderList;

// The side sheet that refines a panel's results: for every filter group of the last response a
// pinned heading and the group's rows with their match counts. It shows a snapshot taken when it
// opens; each change goes out as one chosen parameter (the panel writes it, closes the sheet and
// searches again); there is no apply button.
class FilterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FilterPanel(FilterSnapshot snapshot, QWidget *parent = nullptr);

    PinnedHeaderList *list() const { return m_list; }

    static constexpr int headingHeight = 20;

signals:
    // A row was changed: the choice is to be written under the property.
    void parameterChosen(const QString &property, const ParameterChoice &choice);
    // The back arrow was used, or the selected row of a pick-one group was tapped again.
    void closeRequested();

protected:
    // A white background, painted rather than set by a style sheet, which would slow every row.
    void paintEvent(QPaintEvent *event) override;

private:
    // The rows of one displayed group, or nullptr for a group without rows.
    QWidget *filterUI(SearchResponseFilters &group);
    QWidget *pickOneRows(const SearchResponseFilters &group);
    QWidget *pickMultipleRows(const SearchResponseFilters &group);
    QWidget *groupRows(const SearchResponseFilters &group);

    FilterSnapshot m_snapshot;
    PinnedHeaderList *m_list;
};

} // namespace vozurive
