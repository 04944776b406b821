#pragma once

#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"
#include "ui/search/FilterSnapshot.h"
#include "ui/search/TypeaheadSelection.h"
#include "ui/search/VozuriveType.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkAccessManager;

namespace vozurive {

class ParameterChoice;
class SearchOptions;
class AppSettings;
class SearchOptionsForType;

// The state of one search panel, apart from its widgets: the parameters of both kinds (only the
// panel's own kind is used), the typeahead selection, the last response and its match list. It runs
// the searches and tells the panel's widget what changed, which only renders it.
class VozuriveState : public QObject
{
    Q_OBJECT

public:
    // The options must be loaded: a panel without them cannot be built. Throws VozuriveError when
    // they are missing or have no default sort or distance option.
    // Searches go to the service address of `settings` (which must outlive the state) as it stands
    // when each one starts.
    VozuriveState(VozuriveType type, const AppSettings &settings, QNetworkAccessManager &http,
                  std::shared_ptr<const SearchOptions> searchOptions, QObject *parent = nullptr);
    ~VozuriveState() override;

    VozuriveType type() const { return m_type; }
    bool searchingDoctors() const { return m_type == VozuriveType::doctors; }
    bool searchingLocations() const { return m_type == VozuriveType::locations; }
    // "doctors" or "locations".
    QString searchType() const;
    const QString &hostName() const;

    SearchParameters &searchParameters();
    const SearchParameters &searchParameters() const;
    const SearchDoctorsParameters &doctorParameters() const { return m_doctorParameters; }
    const SearchLocationsParameters &locationParameters() const { return m_locationParameters; }
    // The options of both kinds, as the home screen loaded them.
    const std::shared_ptr<const SearchOptions> &allSearchOptions() const { return m_searchOptions; }
    // The options of the panel's kind.
    const SearchOptionsForType &searchOptions() const;

    bool loadingData() const { return m_loadingData; }
    const TypeaheadSelection &typeaheadSelection() const { return m_typeaheadSelection; }
    const std::optional<SearchResponse> &searchResponse() const { return m_searchResponse; }
    // The matches of the response; nullptr without a response.
    const std::vector<Doctor> *doctorMatches() const;
    const std::vector<Location> *locationMatches() const;

    // The filter groups of the response; none without a response.
    const std::vector<SearchResponseFilters> &filters() const;
    std::optional<QString> sortOrder() const;
    std::optional<QString> sortOrderCode() const;
    std::optional<qint64> searchRangeMiles() const;
    int matchCount() const;
    // Why the last search gave no answer, when the service failed it; none after a good answer.
    std::optional<ServiceFailure> searchFailure() const;
    // The header shows for an answer, not for a search the service failed.
    bool showSearchStatus() const;
    QString semanticsLabelHeader() const;
    // The keyword of a keyword search the service answered with no match; none otherwise.
    std::optional<QString> keywordWithoutMatches() const;
    // The number of filters the user has set.
    int filterCount() const;
    bool anyDisplayFilters() const;

    // Whether a filter option is the current typeahead selection.
    bool isTypeaheadSelection(const QString &property, const QString &value) const;
    bool boolOptionSelected(const SearchResponseFilters &filter) const;
    bool multiOptionSelected(const SearchResponseFilters &group, const QString &value) const;
    // The groups, the parameters and the selection as they stand, for the filter panel.
    FilterSnapshot filterSnapshot() const;

    // Hands a selection to the panel: resets the parameters when it differs from the last one,
    // loads it and searches. Errors are logged and raised again.
    QCoro::Task<> typeaheadOptionSelected(TypeaheadSelection selection);
    QCoro::Task<> doctorTypeaheadOptionSelected(TypeaheadSelection selection);
    QCoro::Task<> locationTypeaheadOptionSelected(TypeaheadSelection selection);
    // Run one search with the parameters as they stand.
    QCoro::Task<> getDoctorMatches();
    QCoro::Task<> getLocationMatches();
    QCoro::Task<> refreshMatches();
    void resetSearchParameters();
    // Drops every filter and searches the current selection again with the defaults.
    QCoro::Task<> clearFilters();

    // One choice of the filter panel or a dialog: writes its parameter and searches again. A failed
    // search is logged; the panel keeps what it showed.
    void choose(const QString &property, const ParameterChoice &choice);
    void chooseSortOrder(const QString &code);
    void chooseRadius(qint64 miles);
    // Runs the last search again, as it stands (after a failure). A failed search is logged.
    void retrySearch();

    // Searches everything around `origin`: no keyword, no filters (the search box was emptied). The
    // choices made later (sort, radius, filters) keep searching there, until a new selection.
    QCoro::Task<> searchAround(SearchOrigin origin);
    bool searchingAround() const { return m_searchingAround; }

    // Makes the searches of both kinds around `origin`. When the panel holds a search, it runs
    // again from there (a failure is logged; the panel keeps what it showed).
    void setOrigin(const SearchOrigin &origin);

    void setLoading(bool loading);
    void setSearchResponse(std::optional<SearchResponse> response);

signals:
    // A search started or ended; the list gives way to a progress indicator while it runs.
    void loadingChanged(bool loading);
    // The response and the match list of the panel's kind changed (possibly to none).
    void responseChanged();
    void searchStarted();
    // A search has stored its response (or its absence).
    void searchFinished();
    // The answer of a search could not be read (logged); the response and the list stay as they were.
    void searchUnreadable();

private:
    QCoro::Task<> selectForKind(TypeaheadSelection selection);
    QCoro::Task<> runSearch();
    bool hasSearch() const;
    void refreshAfterChoice();
    QString kindWord() const; // "doctor" or "location"

    VozuriveType m_type;
    const AppSettings &m_settings;
    QNetworkAccessManager &m_http;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    SearchDoctorsParameters m_doctorParameters;
    SearchLocationsParameters m_locationParameters;
    bool m_loadingData = false;
    TypeaheadSelection m_typeaheadSelection;
    std::optional<SearchResponse> m_searchResponse;
    quint64 m_searchGeneration = 0;
    // The panel searches around its origin without a search term.
    bool m_searchingAround = false;
};

} // namespace vozurive
