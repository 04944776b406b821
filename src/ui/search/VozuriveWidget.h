#pragma once

#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/records/ProfileImageType.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"
#include "ui/search/TypeaheadSelection.h"
#include "ui/search/VozuriveType.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QStackedWidget;

namespace vozurive {

struct AppContext;
class ChoiceDialog;
class LazyCardList;
class SearchOptionsForType;
class SearchStatusHeader;
class SearchTypeaheadWidget;
class SlideOverlay;

// The search panel of one tab: the typeahead field, the status header once a search has been made,
// and the result cards, built lazily as they scroll into view. It owns the search parameters of its
// kind and runs a search when a suggestion is chosen, a keyword is submitted, or a filter, the sort
// order or the radius changes.
class VozuriveWidget : public QWidget
{
    Q_OBJECT

public:
    VozuriveWidget(VozuriveType type, const AppContext &context, ProfileImageType profileImageType,
                   QWidget *parent = nullptr);
    ~VozuriveWidget() override;

    VozuriveType type() const { return m_type; }
    bool searchingDoctors() const { return m_type == VozuriveType::doctors; }
    bool searchingLocations() const { return m_type == VozuriveType::locations; }
    // "doctors" or "locations".
    QString searchType() const;

    SearchParameters &searchParameters();
    const SearchParameters &searchParameters() const;
    const SearchDoctorsParameters &doctorParameters() const { return m_doctorParameters; }
    const SearchLocationsParameters &locationParameters() const { return m_locationParameters; }
    // The options of the panel's kind.
    const SearchOptionsForType &searchOptions() const;

    bool loadingData() const { return m_loadingData; }
    const TypeaheadSelection &typeaheadSelection() const { return m_typeaheadSelection; }
    const std::optional<SearchResponse> &searchResponse() const { return m_searchResponse; }
    const std::optional<std::vector<Doctor>> &doctorMatches() const { return m_doctorMatches; }
    const std::optional<std::vector<Location>> &locationMatches() const { return m_locationMatches; }

    // The filter groups of the response; none without a response.
    const std::vector<SearchResponseFilters> &filters() const;
    std::optional<QString> sortOrder() const;
    std::optional<QString> sortOrderCode() const;
    std::optional<qint64> searchRangeMiles() const;
    int matchCount() const;
    bool showSearchStatus() const;
    QString semanticsLabelHeader() const;
    // The number of filters the user has set.
    int filterCount() const;
    bool anyDisplayFilters() const;

    // Hands a selection to the panel: resets the parameters when it differs from the last one,
    // loads it and searches. Errors are logged and raised again.
    QCoro::Task<> typeaheadOptionSelected(TypeaheadSelection selection);
    QCoro::Task<> doctorTypeaheadOptionSelected(TypeaheadSelection selection);
    QCoro::Task<> locationTypeaheadOptionSelected(TypeaheadSelection selection);
    // Run one search with the parameters as they stand.
    QCoro::Task<std::optional<SearchResponse>> getDoctorMatches();
    QCoro::Task<std::optional<SearchResponse>> getLocationMatches();
    QCoro::Task<> refreshMatches();
    void resetSearchParameters();

    void setLoading(bool loading);
    void setSearchResponse(std::optional<SearchResponse> response);
    void setDoctorMatches(std::optional<std::vector<Doctor>> matches);
    void setLocationMatches(std::optional<std::vector<Location>> matches);

    // Whether a filter option is the current typeahead selection.
    bool isTypeaheadSelection(const QString &property, const QString &value) const;
    bool boolOptionSelected(const SearchResponseFilters &filter) const;
    bool multiOptionSelected(const SearchResponseFilters &group, const QString &value) const;
    // Drops every filter and searches the current selection again with the defaults.
    QCoro::Task<> clearFilters();
    // Writes one parameter chosen in the filter panel or a dialog, closes the panel and searches again.
    void applyParameter(const QString &property, Json value);

    void openFilterPanel();
    void openSortDialog();
    void openRadiusDialog();
    void openResponseViewer();

    void focusSearch();
    SearchTypeaheadWidget *typeahead() const { return m_typeahead; }
    SearchStatusHeader *statusHeader() const { return m_header; }
    LazyCardList *resultList() const { return m_results; }
    // The open filter panel, nullptr when it is closed.
    SlideOverlay *filterPanel() const;

signals:
    // A search has stored its response (or its absence) and the panel shows it.
    void searchFinished();

private:
    QCoro::Task<> selectForKind(TypeaheadSelection selection);
    QCoro::Task<std::optional<SearchResponse>> runSearch();
    void refreshHeader();
    void showMatches();
    void closeFilterPanel();
    QString kindWord() const; // "doctor" or "location"

    VozuriveType m_type;
    const AppContext &m_context;
    ProfileImageType m_profileImageType;
    SearchDoctorsParameters m_doctorParameters;
    SearchLocationsParameters m_locationParameters;
    bool m_loadingData = false;
    std::optional<std::vector<Doctor>> m_doctorMatches;
    std::optional<std::vector<Location>> m_locationMatches;
    TypeaheadSelection m_typeaheadSelection;
    std::optional<SearchResponse> m_searchResponse;
    quint64 m_searchGeneration = 0;

    SearchTypeaheadWidget *m_typeahead;
    SearchStatusHeader *m_header;
    QStackedWidget *m_body;
    LazyCardList *m_results;
    QWidget *m_loading;
    QPointer<SlideOverlay> m_filterPanel;
};

} // namespace vozurive
