#pragma once

#include "core/json/Json.h"

#include <QWidget>

namespace vozurive {

class PinnedHeaderList;
class SearchResponseFilters;
class VozuriveWidget;

// The side sheet that refines a panel's results: for every filter group of the last response a
// pinned heading and the group's rows with their match counts. Each change writes one parameter of
// the panel, closes the sheet and searches again; there is no apply button.
class FilterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FilterPanel(VozuriveWidget &panel, QWidget *parent = nullptr);

    PinnedHeaderList *list() const { return m_list; }

    static constexpr int headingHeight = 20;

signals:
    // The back arrow was used.
    void closeRequested();

private:
    // The rows of one displayed group, or nullptr for a group without rows.
    QWidget *filterUI(SearchResponseFilters &group, const Json &current);
    QWidget *pickOneRows(const SearchResponseFilters &group);
    QWidget *pickMultipleRows(const SearchResponseFilters &group, const Json &current);
    QWidget *groupRows(const SearchResponseFilters &group);

    VozuriveWidget &m_panel;
    PinnedHeaderList *m_list;
};

} // namespace vozurive
