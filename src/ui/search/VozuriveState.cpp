/*
 * Holds what one search panel searches for and what it found, and runs its searches. A selection,
 * a filter, sort or radius choice, or a new origin changes the parameters, and the search then
 * passes through runSearch, which stores the response and signals the outcome. The accessors for
 * matches, filters and sort order read that one optional response, which is absent before a first
 * answer and after clearing. Dropping it also puts the parameters back to their defaults. A
 * generation counter lets the newest of overlapping searches win.
 */
#include "ui/search/VozuriveState.h"

#include "core/settings/AppSettings.h"

#include "core/json/JsonValueText.h"
#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "core/options/SearchOptions.h"
#include "core/search/ParameterChoice.h"
#include "core/search/SearchParameterNames.h"
#include "core/services/SearchService.h"

#include <QPointer>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString refreshContext = u"refreshMatches error: "_s;

// Deliberate: every doctor search after a selection carries this one care-team provider, as the
// product has always sent it.
const QStringList careTeamProviders { u"5990"_s };

// Throws on null options. The constructor calls it first, so the other methods can dereference
// m_searchOptions without a test.
const SearchOptions &requireOptions(const std::shared_ptr<const SearchOptions> &options)
{
    if (!options)
        throw VozuriveError(u"A search panel needs the loaded search options"_s);
    return *options;
}

} // namespace

VozuriveState::VozuriveState(VozuriveType type, const AppSettings &settings, QNetworkAccessManager &http,
                             std::shared_ptr<const SearchOptions> searchOptions, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_settings(settings)
    , m_http(http)
    , m_searchOptions(std::move(searchOptions))
{
    // Read from the member, because the argument was moved from in the initializer list.
    const SearchOptions &options = requireOptions(m_searchOptions);
    m_doctorParameters.initDefaults(options.doctorOptions());
    m_locationParameters.initDefaults(options.locationOptions());
}

VozuriveState::~VozuriveState() = default;

const QString &VozuriveState::hostName() const
{
    return m_settings.serviceUrl();
}

QString VozuriveState::searchType() const
{
    return searchingDoctors() ? u"doctors"_s : u"locations"_s;
}

QString VozuriveState::kindWord() const
{
    return searchingDoctors() ? u"doctor"_s : u"location"_s;
}

SearchParameters &VozuriveState::searchParameters()
{
    return searchingDoctors() ? static_cast<SearchParameters &>(m_doctorParameters) : m_locationParameters;
}

const SearchParameters &VozuriveState::searchParameters() const
{
    return searchingDoctors() ? static_cast<const SearchParameters &>(m_doctorParameters)
                              : m_locationParameters;
}

const SearchOptionsForType &VozuriveState::searchOptions() const
{
    return searchingDoctors() ? m_searchOptions->doctorOptions() : m_searchOptions->locationOptions();
}

const std::vector<SearchResponseFilters> &VozuriveState::filters() const
{
    // A shared empty list, so that a reference can be returned while there is no response.
    static const std::vector<SearchResponseFilters> none;
    return m_searchResponse ? m_searchResponse->filters() : none;
}

std::optional<QString> VozuriveState::sortOrder() const
{
    return m_searchResponse ? m_searchResponse->sortOrder() : std::nullopt;
}

std::optional<QString> VozuriveState::sortOrderCode() const
{
    return m_searchResponse ? m_searchResponse->sortOrderCode() : std::nullopt;
}

std::optional<qint64> VozuriveState::searchRangeMiles() const
{
    return m_searchResponse ? m_searchResponse->maxRadiusMiles() : std::nullopt;
}

// Null means that there is no response, unlike an empty list, which is an answer without doctors.
// The pointer leads into the stored response and holds only until setSearchResponse replaces it.
const std::vector<Doctor> *VozuriveState::doctorMatches() const
{
    return m_searchResponse ? &m_searchResponse->doctors() : nullptr;
}

const std::vector<Location> *VozuriveState::locationMatches() const
{
    return m_searchResponse ? &m_searchResponse->locations() : nullptr;
}

int VozuriveState::matchCount() const
{
    return m_searchResponse ? int(m_searchResponse->matchCount()) : 0;
}

std::optional<ServiceFailure> VozuriveState::searchFailure() const
{
    return m_searchResponse ? m_searchResponse->failure() : std::nullopt;
}

bool VozuriveState::showSearchStatus() const
{
    if (searchFailure())
        return false;
    return m_searchResponse.has_value();
}

// One doctor within 25 miles, sorted by "distance", reads "1 doctor within  25 miles ordered by
// distance". Only a count of 1 takes the singular, so zero reads "0 doctors within ".
QString VozuriveState::semanticsLabelHeader() const
{
    const int count = matchCount();
    QString label = count == 1 ? QString(u"1 "_s + kindWord() + u" within "_s)
                               : QString(QString::number(count) + u" "_s + searchType() + u" within "_s);
    // Deliberate: the count part ends in a blank and the radius part begins with one, so two blanks
    // stand before the radius. Without a radius or a sort order (the empty answer of a failed search)
    // their parts are left out.
    if (const auto radius = searchRangeMiles())
        label += u" "_s + QString::number(*radius) + u" miles"_s;
    if (const auto order = sortOrder())
        label += u" ordered by "_s + *order;
    return label;
}

// Gives the keyword only when its search was answered without a failure and with no matches. A
// chosen suggestion, an empty keyword or an absent response gives nullopt.
std::optional<QString> VozuriveState::keywordWithoutMatches() const
{
    const auto *keyword = std::get_if<QString>(&m_typeaheadSelection);
    if (!keyword || keyword->isEmpty() || !m_searchResponse || searchFailure() || matchCount() != 0)
        return std::nullopt;
    return *keyword;
}

// Counts each non-empty array entry, each true boolean and each other value that is not null;
// hidden and alias fields are left out. With the suggestion "Cardiology" chosen, an array of
// "Cardiology", "Oncology" and "" under its search field adds 1. A key without a mapping is still
// counted.
int VozuriveState::filterCount() const
{
    const SearchFieldMappings &mappings = searchOptions().filterMapping();
    const TypeaheadSuggestion *suggestion = suggestionOf(m_typeaheadSelection);
    int count = 0;
    for (const auto &[key, value] : searchParameters().properties().items()) {
        const SearchFieldMap *map = mappings.find(QString::fromStdString(key));
        if (map
            && (map->filterType() == SearchResultFilterType::hidden
                || map->filterType() == SearchResultFilterType::alias))
            continue;
        if (value.is_null())
            continue;
        if (value.is_array()) {
            for (const Json &item : value) {
                const QString text = jsonValueText(item);
                if (text.isEmpty())
                    continue;
                // The value the chosen suggestion put there is the search itself, not a filter.
                if (suggestion && map && suggestion->searchField() == map->clientProperty()
                    && suggestion->matchString() == text)
                    continue;
                ++count;
            }
        } else if (value.is_boolean()) {
            count += value.get<bool>() ? 1 : 0;
        } else {
            ++count;
        }
    }
    return count;
}

bool VozuriveState::anyDisplayFilters() const
{
    for (const SearchResponseFilters &filter : filters()) {
        if (filter.shouldDisplay())
            return true;
    }
    return false;
}

bool VozuriveState::isTypeaheadSelection(const QString &property, const QString &value) const
{
    return vozurive::isTypeaheadSelection(m_typeaheadSelection, property, value);
}

bool VozuriveState::boolOptionSelected(const SearchResponseFilters &filter) const
{
    return vozurive::boolOptionSelected(searchParameters(), filter);
}

bool VozuriveState::multiOptionSelected(const SearchResponseFilters &group, const QString &value) const
{
    return vozurive::multiOptionSelected(searchParameters(), group, value);
}

// Copies the parameters as their concrete class, so later choices in the panel do not change a
// snapshot already handed out.
FilterSnapshot VozuriveState::filterSnapshot() const
{
    std::shared_ptr<const SearchParameters> parameters;
    if (searchingDoctors())
        parameters = std::make_shared<const SearchDoctorsParameters>(m_doctorParameters);
    else
        parameters = std::make_shared<const SearchLocationsParameters>(m_locationParameters);
    return { filters(), std::move(parameters), m_typeaheadSelection };
}

QCoro::Task<> VozuriveState::typeaheadOptionSelected(TypeaheadSelection selection)
{
    // The reset is decided before the old selection and the flag are overwritten. A different
    // selection drops the filters chosen for the old one, while the same selection again keeps
    // them. Suggestions compare by identity, so one that looks equal but came from a new request
    // counts as different.
    if (m_searchingAround || (!isAbsent(m_typeaheadSelection) && !(m_typeaheadSelection == selection)))
        resetSearchParameters();
    m_searchingAround = false;
    if (searchingDoctors())
        co_await doctorTypeaheadOptionSelected(std::move(selection));
    else
        co_await locationTypeaheadOptionSelected(std::move(selection));
}

QCoro::Task<> VozuriveState::doctorTypeaheadOptionSelected(TypeaheadSelection selection)
{
    return selectForKind(std::move(selection));
}

QCoro::Task<> VozuriveState::locationTypeaheadOptionSelected(TypeaheadSelection selection)
{
    return selectForKind(std::move(selection));
}

// Stores the selection, loads it into the parameters and searches. An absent selection or an empty
// keyword clears the results instead and starts no search.
QCoro::Task<> VozuriveState::selectForKind(TypeaheadSelection selection)
{
    // Held in a local because the catch block can run after an await, when this object may be
    // gone.
    const QString kind = kindWord();
    try {
        const auto *keyword = std::get_if<QString>(&selection);
        if (isAbsent(selection) || (keyword && keyword->isEmpty())) {
            clog().info(u"Typeahead selected "_s + kind + u": null, clearing search results"_s);
            m_typeaheadSelection = std::monostate {};
            setSearchResponse(std::nullopt);
            co_return;
        }
        if (keyword) {
            clog().info(u"Typeahead selected "_s + kind + u" keyword: "_s + *keyword);
            m_typeaheadSelection = selection;
            searchParameters().setKeyword(*keyword);
        } else {
            // Absent and keyword were handled above, so only a suggestion is left. The pointer it
            // holds must not be null.
            const TypeaheadSuggestion &suggestion = *suggestionOf(selection);
            clog().info(u"Typeahead selected "_s + kind + u": "_s + suggestion.toString());
            m_typeaheadSelection = selection;
            searchParameters().loadFromSuggestion(suggestion);
        }
        if (searchingDoctors())
            searchParameters().setMyProviders(careTeamProviders);
        co_await refreshMatches();
    } catch (const std::exception &error) {
        clog().error(kind + u"TypeaheadOptionSelected error: "_s + QString::fromUtf8(error.what()), error);
        throw;
    }
}

QCoro::Task<> VozuriveState::getDoctorMatches()
{
    return runSearch();
}

QCoro::Task<> VozuriveState::getLocationMatches()
{
    return runSearch();
}

// Runs one search from start to outcome. Without anything to search for, no request is sent, the
// response stays absent, and storing it clears the results. An error thrown on the way ends in
// searchUnreadable, while a failure inside the response is stored like other answers and found
// through searchFailure.
QCoro::Task<> VozuriveState::runSearch()
{
    QPointer<VozuriveState> self(this);
    // Only the latest of overlapping searches is shown.
    const quint64 search = ++m_searchGeneration;
    emit searchStarted();
    setLoading(true);
    const QString word = searchingDoctors() ? u"Doctor"_s : u"Location"_s;
    std::optional<SearchResponse> response;
    if (hasSearch()) {
        clog().info(word + u" search parameters: "_s + searchParameters().toString());
        try {
            if (searchingDoctors()) {
                SearchDoctorsService service(hostName(), m_http);
                response = co_await service.getMatches(m_doctorParameters, searchOptions());
            } else {
                SearchLocationsService service(hostName(), m_http);
                response = co_await service.getMatches(m_locationParameters, searchOptions());
            }
        } catch (...) {
            // The panel keeps what it showed before the search, and says that this one failed.
            if (self && search == m_searchGeneration) {
                setLoading(false);
                emit searchUnreadable();
            }
            // Passed on even when a newer search has started or the object is gone; only the
            // signals are held back then.
            throw;
        }
        if (!self)
            co_return;
    } else {
        clog().info(word + u" search parameters: No data"_s);
    }
    // If search 2 starts while search 1 is running, the answer to 1 finds the counter at 2 and
    // changes nothing, so loading stays on until 2 ends. The current search stores its response
    // and ends loading first, so receivers of searchFinished find both up to date.
    if (search == m_searchGeneration) {
        // Moved, not copied: a large answer is a great many strings.
        setSearchResponse(std::move(response));
        setLoading(false);
        emit searchFinished();
    }
}

// A search around an origin has no selection behind it, so its flag is enough by itself.
bool VozuriveState::hasSearch() const
{
    return m_searchingAround || searchParameters().hasData();
}

QCoro::Task<> VozuriveState::refreshMatches()
{
    // Each search awaited on its own statement: GCC 12 destroys the temporary of a conditional
    // co_await expression twice.
    if (searchingDoctors())
        co_await getDoctorMatches();
    else
        co_await getLocationMatches();
}

// Touches only the parameters of the panel's own kind. Clearing comes first, so that the defaults
// are filled into emptied parameters.
void VozuriveState::resetSearchParameters()
{
    SearchParameters &parameters = searchParameters();
    parameters.clear();
    parameters.initDefaults(searchOptions());
}

// Repeats the current search without its filters. A search around an origin has no selection to
// repeat, so it is run again from that origin.
QCoro::Task<> VozuriveState::clearFilters()
{
    if (m_searchingAround) {
        co_await searchAround(searchParameters().origin());
        co_return;
    }
    // typeaheadOptionSelected will find this same selection still stored and will not reset for
    // it. The filters go because setSearchResponse resets the parameters when the response is
    // dropped.
    const TypeaheadSelection remembered = m_typeaheadSelection;
    setSearchResponse(std::nullopt);
    co_await typeaheadOptionSelected(remembered);
}

void VozuriveState::choose(const QString &property, const ParameterChoice &choice)
{
    choice.applyTo(searchParameters(), property);
    refreshAfterChoice();
}

void VozuriveState::chooseSortOrder(const QString &code)
{
    searchParameters().setSortByCode(code);
    refreshAfterChoice();
}

void VozuriveState::chooseRadius(qint64 miles)
{
    searchParameters().setMaxRadiusMiles(miles);
    refreshAfterChoice();
}

// A failed search leaves the parameters as they were, so the same search can run again.
void VozuriveState::retrySearch()
{
    refreshAfterChoice();
}

// The callers are plain functions and cannot await, so the task is handed to runGuarded with the
// error context.
void VozuriveState::refreshAfterChoice()
{
    runGuarded(refreshContext, refreshMatches());
}

// The origin is taken by value: clearFilters passes the one from the parameters, which are reset
// here before it is set again. The flag must be raised before refreshMatches, because hasSearch
// relies on it.
QCoro::Task<> VozuriveState::searchAround(SearchOrigin origin)
{
    clog().info(u"Searching "_s + searchType() + u" near "_s + origin.label);
    m_typeaheadSelection = std::monostate {};
    resetSearchParameters();
    m_searchingAround = true;
    m_doctorParameters.setOrigin(origin);
    m_locationParameters.setOrigin(origin);
    if (searchingDoctors())
        searchParameters().setMyProviders(careTeamProviders);
    co_await refreshMatches();
}

// An unchanged origin starts no search. A new one goes to both kinds, and the search is repeated
// only if there is one.
void VozuriveState::setOrigin(const SearchOrigin &origin)
{
    if (origin == m_doctorParameters.origin() && origin == m_locationParameters.origin())
        return;
    m_doctorParameters.setOrigin(origin);
    m_locationParameters.setOrigin(origin);
    if (hasSearch())
        refreshAfterChoice();
}

// The signal is sent even when the value stays the same, as when a second search starts during the
// first.
void VozuriveState::setLoading(bool loading)
{
    m_loadingData = loading;
    emit loadingChanged(loading);
}

// Dropping the response also resets the parameters, so a caller that wants to go on with a search
// must load them again. The signal comes last, so receivers see the new response and the
// parameters that belong to it.
void VozuriveState::setSearchResponse(std::optional<SearchResponse> response)
{
    m_searchResponse = std::move(response);
    const QString kind = searchingDoctors() ? u"doctor"_s : u"location"_s;
    if (!m_searchResponse)
        resetSearchParameters();
    clog().info(m_searchResponse ? QString(u"Found "_s + QString::number(m_searchResponse->matchCount())
                                           + u' ' + kind + u" matches"_s)
                                 : QString(u"Clearing "_s + kind + u" matches"_s));
    emit responseChanged();
}

} // namespace vozurive
