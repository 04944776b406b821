#include "ui/search/VozuriveWidget.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/search/JsonValueText.h"
#include "core/search/SearchOptions.h"
#include "core/services/SearchDoctorsService.h"
#include "core/services/SearchLocationsService.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/cards/DoctorCard.h"
#include "ui/cards/LocationCard.h"
#include "ui/search/FilterPanel.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/widgets/ChoiceDialog.h"
#include "ui/widgets/CircularProgressIndicator.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/SlideOverlay.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString refreshContext = u"refreshMatches error: "_s;
const QString clearFiltersContext = u"clearFilters error: "_s;

// A choice's value as the dialogs compare it: texts as texts, whole numbers as numbers.
QVariant choiceValue(const Json &code)
{
    if (code.is_string())
        return QString::fromStdString(code.get<std::string>());
    if (code.is_number_integer() || code.is_number_unsigned())
        return QVariant::fromValue(code.get<qint64>());
    return jsonValueText(code);
}

} // namespace

VozuriveWidget::VozuriveWidget(VozuriveType type, const AppContext &context,
                               ProfileImageType profileImageType, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_context(context)
    , m_profileImageType(profileImageType)
    , m_header(new SearchStatusHeader)
    , m_body(new QStackedWidget)
    , m_results(new LazyCardList)
    , m_loading(new QWidget)
{
    m_doctorParameters.initDefaults(m_context.searchOptions->doctorOptions());
    m_locationParameters.initDefaults(m_context.searchOptions->locationOptions());

    m_typeahead = new SearchTypeaheadWidget(
        searchingDoctors(), searchingLocations(),
        [this](TypeaheadSelection selection) { return typeaheadOptionSelected(std::move(selection)); },
        u"Enter a keyword to search for "_s + searchType() + u"."_s, m_context);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    top->addWidget(m_typeahead);
    column->addLayout(top);
    column->addWidget(m_header);
    m_header->hide();

    auto *centre = new QGridLayout(m_loading);
    centre->addWidget(new CircularProgressIndicator, 0, 0, Qt::AlignCenter);
    m_results->setAccessibleName(u"Search results"_s);
    m_body->addWidget(m_results);
    m_body->addWidget(m_loading);
    column->addWidget(m_body, 1);

    connect(m_header, &SearchStatusHeader::countTapped, this, &VozuriveWidget::openResponseViewer);
    connect(m_header, &SearchStatusHeader::radiusTapped, this, [this] {
        clog().info(u"Search range miles tapped"_s);
        openRadiusDialog();
    });
    connect(m_header, &SearchStatusHeader::sortTapped, this, [this] {
        clog().info(u"Sort order tapped"_s);
        openSortDialog();
    });
    connect(m_header, &SearchStatusHeader::filterTapped, this, [this] {
        clog().info(u"Filter tapped"_s);
        openFilterPanel();
    });
    connect(m_header, &SearchStatusHeader::clearFiltersTapped, this, [this] {
        clog().info(u"Clear filters tapped"_s);
        runGuarded(clearFiltersContext, clearFilters());
    });
}

VozuriveWidget::~VozuriveWidget() = default;

QString VozuriveWidget::searchType() const
{
    return searchingDoctors() ? u"doctors"_s : u"locations"_s;
}

QString VozuriveWidget::kindWord() const
{
    return searchingDoctors() ? u"doctor"_s : u"location"_s;
}

SearchParameters &VozuriveWidget::searchParameters()
{
    return searchingDoctors() ? static_cast<SearchParameters &>(m_doctorParameters) : m_locationParameters;
}

const SearchParameters &VozuriveWidget::searchParameters() const
{
    return searchingDoctors() ? static_cast<const SearchParameters &>(m_doctorParameters)
                              : m_locationParameters;
}

const SearchOptionsForType &VozuriveWidget::searchOptions() const
{
    return searchingDoctors() ? m_context.searchOptions->doctorOptions()
                              : m_context.searchOptions->locationOptions();
}

const std::vector<SearchResponseFilters> &VozuriveWidget::filters() const
{
    static const std::vector<SearchResponseFilters> none;
    return m_searchResponse ? m_searchResponse->filters() : none;
}

std::optional<QString> VozuriveWidget::sortOrder() const
{
    return m_searchResponse ? m_searchResponse->sortOrder() : std::nullopt;
}

std::optional<QString> VozuriveWidget::sortOrderCode() const
{
    return m_searchResponse ? m_searchResponse->sortOrderCode() : std::nullopt;
}

std::optional<qint64> VozuriveWidget::searchRangeMiles() const
{
    return m_searchResponse ? m_searchResponse->maxRadiusMiles() : std::nullopt;
}

int VozuriveWidget::matchCount() const
{
    if (searchingDoctors())
        return m_doctorMatches ? int(m_doctorMatches->size()) : 0;
    return m_locationMatches ? int(m_locationMatches->size()) : 0;
}

bool VozuriveWidget::showSearchStatus() const
{
    return searchingDoctors() ? m_doctorMatches.has_value() : m_locationMatches.has_value();
}

QString VozuriveWidget::semanticsLabelHeader() const
{
    const int count = matchCount();
    QString label = count == 1 ? QString(u"1 "_s + kindWord() + u" within "_s)
                               : QString(QString::number(count) + u" "_s + searchType() + u" within "_s);
    // Without a radius or a sort order (the empty answer of a failed search) their parts are left out.
    if (const auto radius = searchRangeMiles())
        label += u" "_s + QString::number(*radius) + u" miles"_s;
    if (const auto order = sortOrder())
        label += u" ordered by "_s + *order;
    return label;
}

int VozuriveWidget::filterCount() const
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

bool VozuriveWidget::anyDisplayFilters() const
{
    for (const SearchResponseFilters &filter : filters()) {
        if (filter.shouldDisplay())
            return true;
    }
    return false;
}

QCoro::Task<> VozuriveWidget::typeaheadOptionSelected(TypeaheadSelection selection)
{
    if (!isAbsent(m_typeaheadSelection) && !(m_typeaheadSelection == selection))
        resetSearchParameters();
    if (searchingDoctors())
        co_await doctorTypeaheadOptionSelected(std::move(selection));
    else
        co_await locationTypeaheadOptionSelected(std::move(selection));
}

QCoro::Task<> VozuriveWidget::doctorTypeaheadOptionSelected(TypeaheadSelection selection)
{
    return selectForKind(std::move(selection));
}

QCoro::Task<> VozuriveWidget::locationTypeaheadOptionSelected(TypeaheadSelection selection)
{
    return selectForKind(std::move(selection));
}

QCoro::Task<> VozuriveWidget::selectForKind(TypeaheadSelection selection)
{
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
            searchParameters().set(u"keyword"_s, Json(keyword->toStdString()));
        } else {
            const TypeaheadSuggestion &suggestion = *suggestionOf(selection);
            clog().info(u"Typeahead selected "_s + kind + u": "_s + suggestion.toString());
            m_typeaheadSelection = selection;
            searchParameters().loadFromSuggestion(suggestion);
        }
        if (searchingDoctors())
            searchParameters().set(u"myProviders"_s, Json::array({ "5990" }));
        co_await refreshMatches();
    } catch (const std::exception &error) {
        clog().error(kind + u"TypeaheadOptionSelected error: "_s + QString::fromUtf8(error.what()), error);
        throw;
    }
}

QCoro::Task<std::optional<SearchResponse>> VozuriveWidget::getDoctorMatches()
{
    return runSearch();
}

QCoro::Task<std::optional<SearchResponse>> VozuriveWidget::getLocationMatches()
{
    return runSearch();
}

QCoro::Task<std::optional<SearchResponse>> VozuriveWidget::runSearch()
{
    QPointer<VozuriveWidget> self(this);
    // Only the latest of overlapping searches is shown.
    const quint64 search = ++m_searchGeneration;
    setLoading(true);
    const QString word = searchingDoctors() ? u"Doctor"_s : u"Location"_s;
    std::optional<SearchResponse> response;
    if (searchParameters().hasData()) {
        clog().info(word + u" search parameters: "_s + searchParameters().toString());
        try {
            if (searchingDoctors()) {
                SearchDoctorsService service(m_context.hostName, *m_context.http);
                response = co_await service.getMatches(m_doctorParameters, searchOptions());
            } else {
                SearchLocationsService service(m_context.hostName, *m_context.http);
                response = co_await service.getMatches(m_locationParameters, searchOptions());
            }
        } catch (...) {
            // The panel keeps what it showed before the search.
            if (self && search == m_searchGeneration)
                setLoading(false);
            throw;
        }
        if (!self)
            co_return response;
    } else {
        clog().info(word + u" search parameters: No data"_s);
    }
    if (search == m_searchGeneration) {
        setSearchResponse(response);
        setLoading(false);
        emit searchFinished();
    }
    co_return response;
}

QCoro::Task<> VozuriveWidget::refreshMatches()
{
    // Each search awaited on its own statement: GCC 12 destroys the temporary of a conditional
    // co_await expression twice.
    if (searchingDoctors())
        co_await getDoctorMatches();
    else
        co_await getLocationMatches();
}

void VozuriveWidget::resetSearchParameters()
{
    SearchParameters &parameters = searchParameters();
    parameters.clear();
    parameters.initDefaults(searchOptions());
}

void VozuriveWidget::setLoading(bool loading)
{
    m_loadingData = loading;
    m_body->setCurrentWidget(loading ? m_loading : static_cast<QWidget *>(m_results));
}

void VozuriveWidget::setSearchResponse(std::optional<SearchResponse> response)
{
    m_searchResponse = std::move(response);
    if (!m_searchResponse) {
        resetSearchParameters();
        if (searchingDoctors())
            setDoctorMatches(std::nullopt);
        else
            setLocationMatches(std::nullopt);
    } else if (searchingDoctors()) {
        setDoctorMatches(m_searchResponse->doctors());
    } else {
        setLocationMatches(m_searchResponse->locations());
    }
}

void VozuriveWidget::setDoctorMatches(std::optional<std::vector<Doctor>> matches)
{
    clog().info(matches ? u"Found "_s + QString::number(matches->size()) + u" doctor matches"_s
                        : u"Clearing doctor matches"_s);
    m_doctorMatches = std::move(matches);
    showMatches();
}

void VozuriveWidget::setLocationMatches(std::optional<std::vector<Location>> matches)
{
    clog().info(matches ? u"Found "_s + QString::number(matches->size()) + u" location matches"_s
                        : u"Clearing location matches"_s);
    m_locationMatches = std::move(matches);
    showMatches();
}

void VozuriveWidget::showMatches()
{
    m_results->setItems(matchCount(), [this](int index, QWidget *parent) -> QWidget * {
        if (searchingDoctors())
            return new DoctorCard((*m_doctorMatches)[std::size_t(index)], m_profileImageType, m_context,
                                  parent);
        return new LocationCard((*m_locationMatches)[std::size_t(index)], m_profileImageType, m_context,
                                parent);
    });
    refreshHeader();
}

void VozuriveWidget::refreshHeader()
{
    m_header->setVisible(showSearchStatus());
    if (!showSearchStatus())
        return;
    SearchStatusHeader::Status status;
    status.searchType = searchType();
    status.matchCount = matchCount();
    status.radiusMiles = searchRangeMiles();
    status.sortDescription = sortOrder();
    status.filterCount = filterCount();
    status.offerFilters = anyDisplayFilters();
    status.accessibleLabel = semanticsLabelHeader();
    m_header->setStatus(status);
}

bool VozuriveWidget::isTypeaheadSelection(const QString &property, const QString &value) const
{
    if (isAbsent(m_typeaheadSelection))
        return false;
    if (property == QLatin1String("keyword")) {
        const auto *keyword = std::get_if<QString>(&m_typeaheadSelection);
        return keyword && *keyword == value;
    }
    const TypeaheadSuggestion *suggestion = suggestionOf(m_typeaheadSelection);
    return suggestion && suggestion->searchField() == property && suggestion->matchString() == value;
}

bool VozuriveWidget::boolOptionSelected(const SearchResponseFilters &filter) const
{
    const Json &value = searchParameters()[filter.clientProperty()];
    return filter.criteriaProperty().has_value() && value.is_boolean() && value.get<bool>();
}

bool VozuriveWidget::multiOptionSelected(const SearchResponseFilters &group, const QString &value) const
{
    const Json &current = searchParameters()[group.clientProperty()];
    if (!current.is_array())
        return false;
    const std::string wanted = value.toStdString();
    for (const Json &item : current) {
        if (item.is_string() && item.get<std::string>() == wanted)
            return true;
    }
    return false;
}

QCoro::Task<> VozuriveWidget::clearFilters()
{
    const TypeaheadSelection remembered = m_typeaheadSelection;
    setSearchResponse(std::nullopt);
    co_await typeaheadOptionSelected(remembered);
}

void VozuriveWidget::applyParameter(const QString &property, Json value)
{
    searchParameters().set(property, std::move(value));
    closeFilterPanel();
    runGuarded(refreshContext, refreshMatches());
}

void VozuriveWidget::openFilterPanel()
{
    if (m_filterPanel)
        return;
    guarded(u"filterUI error: "_s, [this] {
        auto *sheet = new FilterPanel(*this);
        m_filterPanel = new SlideOverlay(SlideOverlay::Edge::right, sheet, window(), std::nullopt);
        m_filterPanel->setDeleteWhenClosed(true);
        connect(sheet, &FilterPanel::closeRequested, this, &VozuriveWidget::closeFilterPanel);
        m_filterPanel->open();
    });
}

SlideOverlay *VozuriveWidget::filterPanel() const
{
    return m_filterPanel;
}

void VozuriveWidget::closeFilterPanel()
{
    if (m_filterPanel)
        m_filterPanel->close();
}

void VozuriveWidget::openSortDialog()
{
    std::vector<ChoiceDialog::Choice> choices;
    for (const SearchOption &option : searchOptions().sortOptions())
        choices.push_back({ option.shortDescription(), choiceValue(option.code()) });
    const auto code = sortOrderCode();
    auto *dialog = new ChoiceDialog(u"Order "_s + searchType() + u" by"_s, choices,
                                    code ? QVariant(*code) : QVariant(), this);
    connect(dialog, &ChoiceDialog::choiceChanged, this, [this](const QVariant &value) {
        if (value.isValid())
            applyParameter(u"sortByCode"_s, Json(value.toString().toStdString()));
    });
    dialog->open();
}

void VozuriveWidget::openRadiusDialog()
{
    std::vector<ChoiceDialog::Choice> choices;
    for (const SearchOption &option : searchOptions().distanceOptions()) {
        const QVariant value = choiceValue(option.code());
        choices.push_back({ value.toString() + u" miles"_s, value });
    }
    const auto radius = searchRangeMiles();
    auto *dialog = new ChoiceDialog(u"Search for "_s + searchType() + u" within"_s, choices,
                                    radius ? QVariant::fromValue(*radius) : QVariant(), this);
    connect(dialog, &ChoiceDialog::choiceChanged, this, [this](const QVariant &value) {
        if (value.isValid())
            applyParameter(u"maxRadiusMiles"_s, Json(value.toLongLong()));
    });
    dialog->open();
}

void VozuriveWidget::openResponseViewer()
{
    if (!m_searchResponse || !m_context.pages)
        return;
    m_context.pages->requestRawAnswer(m_searchResponse->responseJson(),
                                      u"Search "_s + searchType() + u" response"_s);
}

void VozuriveWidget::focusSearch()
{
    m_typeahead->focusSearch();
}

} // namespace vozurive
