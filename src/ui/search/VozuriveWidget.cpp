/*
 * Wires one search panel together: the user's actions go to the state object as calls, and the
 * state's signals come back to redraw the widgets. Searches start from the typeahead, the header
 * links, the dialogs, the filter sheet, the retry button or a nearby place. While one runs, the
 * body shows the progress page; afterwards it shows either the cards or the failure notice. The
 * slots pass little data on and read the state afresh, so what they draw follows the state as it
 * stands when the signal arrives.
 */
#include "ui/search/VozuriveWidget.h"

#include "core/json/JsonValueText.h"
#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/ParameterChoice.h"
#include "core/services/NetworkManager.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/cards/DoctorCard.h"
#include "ui/cards/LocationCard.h"
#include "ui/search/FilterPanel.h"
#include "ui/search/SearchNearOffer.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/widgets/ChoiceDialog.h"
#include "ui/widgets/CircularProgressIndicator.h"
#include "ui/widgets/FailureNotice.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/SnackBar.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString clearFiltersContext = u"clearFilters error: "_s;
// The name under which the result list keeps the stars the user set on a card.
const QString keptRating = u"rating"_s;

// A choice's value as the dialogs compare it: texts as texts, whole numbers as numbers.
QVariant choiceValue(const Json &code)
{
    // The type matters as much as the value: the current sort code reaches its dialog as a QString
    // and the current radius as a qint64, so a choice has to carry the same type to be matched
    // with it.
    if (code.is_string())
        return QString::fromStdString(code.get<std::string>());
    if (code.is_number_integer() || code.is_number_unsigned())
        return QVariant::fromValue(code.get<qint64>());
    // What is neither text nor a whole number, such as 2.5, is offered as its text form.
    return jsonValueText(code);
}

} // namespace

// `context` is kept by reference and must outlive the panel, and its settings and http must be
// set, as both are dereferenced here. The state is built before the widgets, so when it throws,
// none of the parentless widgets below exists yet. Those get their parents later, as they are
// added to the layouts and the stack.
VozuriveWidget::VozuriveWidget(VozuriveType type, const AppContext &context,
                               std::shared_ptr<const SearchOptions> searchOptions,
                               ProfileImageType profileImageType, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_context(context)
    , m_profileImageType(profileImageType)
    , m_state(new VozuriveState(type, *context.settings, *context.http, std::move(searchOptions), this))
    , m_header(new SearchStatusHeader)
    , m_searchNear(new SearchNearOffer(context))
    , m_body(new QStackedWidget)
    , m_results(new LazyCardList)
    , m_loading(new QWidget)
    , m_failure(new FailureNotice)
{
    // Nothing has been searched yet, so this only places the parameters.
    m_state->setOrigin(m_context.settings->origin());
    // The callback returns the state's task instead of dropping it, so the typeahead can wait for
    // the search and receives the errors the state raises again.
    m_typeahead = new SearchTypeaheadWidget(
        searchingDoctors(), searchingLocations(),
        [state = m_state](TypeaheadSelection selection) {
            return state->typeaheadOptionSelected(std::move(selection));
        },
        u"Enter a keyword to search for "_s + m_state->searchType() + u"."_s, m_context);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    top->addWidget(m_typeahead);
    column->addLayout(top);
    column->addWidget(m_header);
    // There is no answer to describe yet; refreshHeader() shows the header once the state has a
    // status for it.
    m_header->hide();
    column->addWidget(m_searchNear);

    auto *centre = new QGridLayout(m_loading);
    centre->addWidget(new CircularProgressIndicator, 0, 0, Qt::AlignCenter);
    m_results->setAccessibleName(u"Search results"_s);
    // A stacked widget makes its first page the current one, so before any search the panel shows
    // the empty result list and not the progress indicator.
    m_body->addWidget(m_results);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_failure);
    // The stretch factor gives the body all the height that the rows above leave over.
    column->addWidget(m_body, 1);

    connect(m_state, &VozuriveState::loadingChanged, this, &VozuriveWidget::showLoading);
    connect(m_state, &VozuriveState::responseChanged, this, &VozuriveWidget::showMatches);
    connect(m_state, &VozuriveState::searchFinished, this, &VozuriveWidget::searchFinished);
    // An offer belongs to the search that found nothing, so it goes as soon as another search
    // starts.
    connect(m_state, &VozuriveState::searchStarted, m_searchNear, &SearchNearOffer::withdraw);
    // This is the second slot on responseChanged. Qt calls slots in the order they were connected,
    // so the cards and the header are up to date before the offer is made or withdrawn.
    connect(m_state, &VozuriveState::responseChanged, this, &VozuriveWidget::offerPlace);
    connect(m_searchNear, &SearchNearOffer::placeChosen, this, &VozuriveWidget::searchNear);
    connect(m_failure, &FailureNotice::retryRequested, m_state, &VozuriveState::retrySearch);
    // The earlier results still stand in this case, so a passing message is laid over the body;
    // the failure notice would take their place.
    connect(m_state, &VozuriveState::searchUnreadable, this,
            [this] { SnackBar::showMessage(m_body, u"The answer of the service could not be read."_s); });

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
        // choose() and retrySearch() deal with their own errors, but clearFilters() hands back a
        // task, so its errors have to be caught here.
        runGuarded(clearFiltersContext, m_state->clearFilters());
    });
}

VozuriveWidget::~VozuriveWidget() = default;

void VozuriveWidget::showLoading(bool loading)
{
    // The end of loading does not mean there are cards to show, so the choice of page is left to
    // showSettledBody().
    if (loading)
        m_body->setCurrentWidget(m_loading);
    else
        showSettledBody();
}

void VozuriveWidget::showSettledBody()
{
    // A search the service failed is not "nothing found": the panel says so and offers to retry.
    const std::optional<ServiceFailure> failure = m_state->searchFailure();
    if (failure)
        m_failure->setMessage(failure->userMessage());
    // The cast gives both branches a common type; without it the conditional would mix two
    // unrelated pointer types and not compile.
    m_body->setCurrentWidget(failure ? static_cast<QWidget *>(m_failure) : m_results);
}

void VozuriveWidget::showMatches()
{
    // The list calls this builder later, when a card is needed, and the builder reads the matches
    // from the state at that moment. Count and matches must therefore belong to the same response,
    // which is why every responseChanged sets the items anew. The match pointers are null without
    // a response, so the builder relies on being asked only for indexes below the count.
    m_results->setItems(m_state->matchCount(), [this](int index, QWidget *parent) -> QWidget * {
        const auto at = std::size_t(index);
        ResultCard *card = nullptr;
        if (searchingDoctors())
            card = new DoctorCard((*m_state->doctorMatches())[at], m_profileImageType, m_context,
                                  m_state->allSearchOptions(), parent);
        else
            card = new LocationCard((*m_state->locationMatches())[at], m_profileImageType, m_context,
                                    m_state->allSearchOptions(), parent);
        // The stars the user set stay with the item when its card is released and built again.
        const QVariant rating = m_results->itemState(index, keptRating);
        // An invalid value means that no stars were kept for this index, and the card keeps the
        // rating it was built with.
        if (rating.isValid())
            card->setRating(rating.toDouble());
        // Connected after the kept rating is restored, so restoring it cannot write it back. The
        // lambda holds the list and the index but not the card, so the kept stars do not depend on
        // the card's lifetime.
        connect(card, &ResultCard::ratingChanged, m_results,
                [list = m_results, index](double chosen) { list->keepItemState(index, keptRating, chosen); });
        return card;
    });
    refreshHeader();
    // A response can be stored while its search still counts as loading. The progress page then
    // stays until showLoading(false) settles the body; a response set outside a search is shown at
    // once.
    if (!m_state->loadingData())
        showSettledBody();
}

void VozuriveWidget::refreshHeader()
{
    // Without an answer to describe, the header is hidden and its old content is left alone, as
    // nobody sees it.
    const bool show = m_state->showSearchStatus();
    m_header->setVisible(show);
    if (!show)
        return;
    SearchStatusHeader::Status status;
    status.searchType = m_state->searchType();
    status.matchCount = m_state->matchCount();
    status.radiusMiles = m_state->searchRangeMiles();
    status.sortDescription = m_state->sortOrder();
    status.filterCount = m_state->filterCount();
    status.offerFilters = m_state->anyDisplayFilters();
    status.accessibleLabel = m_state->semanticsLabelHeader();
    m_header->setStatus(status);
}

void VozuriveWidget::offerPlace()
{
    // A response with matches, or none at all, gives no keyword here, so an offer left from an
    // earlier search is withdrawn.
    const std::optional<QString> keyword = m_state->keywordWithoutMatches();
    if (keyword)
        runGuarded(u"searchNear error: "_s, m_searchNear->offerFor(*keyword));
    else
        m_searchNear->withdraw();
}

void VozuriveWidget::searchNear(const Place &place)
{
    // The origin is copied out first: `place` is a reference from the offer's signal, and the
    // search started below makes the offer withdraw.
    const SearchOrigin origin = place.origin();
    m_typeahead->lineEdit()->clear();
    // The offer the user clicked is about to disappear, so the keyboard focus moves to the search
    // box.
    m_typeahead->focusSearch();
    runGuarded(u"searchNear error: "_s, m_state->searchAround(origin));
    // Every page follows the settings there; this panel already searches from it.
    if (m_context.pages)
        m_context.pages->requestOrigin(origin);
}

void VozuriveWidget::openFilterPanel()
{
    // The pointer is a QPointer and clears itself when the overlay is deleted. Until then, even
    // while the sheet is closing, a second request is ignored.
    if (m_filterPanel)
        return;
    guarded(u"filterUI error: "_s, [this] {
        // The sheet works on a snapshot, so a search that ends while it is open does not change
        // the groups under the user's hand.
        auto *sheet = new FilterPanel(m_state->filterSnapshot());
        m_filterPanel = new SlideOverlay(SlideOverlay::Edge::right, sheet, window(), std::nullopt);
        m_filterPanel->setDeleteWhenClosed(true);
        connect(sheet, &FilterPanel::closeRequested, this, &VozuriveWidget::closeFilterPanel);
        connect(sheet, &FilterPanel::parameterChosen, this,
                [this](const QString &property, const ParameterChoice &choice) {
                    // Copied: closing the sheet may end the emitter that holds the arguments.
                    const QString name = property;
                    const ParameterChoice chosen = choice;
                    // A choice closes the sheet because its snapshot predates the search the
                    // choice starts; the next opening takes a new one.
                    closeFilterPanel();
                    m_state->choose(name, chosen);
                });
        m_filterPanel->open();
    });
}

SlideOverlay *VozuriveWidget::filterPanel() const
{
    return m_filterPanel;
}

void VozuriveWidget::closeFilterPanel()
{
    // Closing also deletes the overlay, as openFilterPanel() asked for, and that resets the
    // pointer so the panel can be opened again.
    if (m_filterPanel)
        m_filterPanel->close();
}

void VozuriveWidget::openSortDialog()
{
    std::vector<ChoiceDialog::Choice> choices;
    for (const SearchOption &option : m_state->searchOptions().sortOptions())
        choices.push_back({ option.shortDescription(), choiceValue(option.code()) });
    // Without a sort order the dialog gets an invalid QVariant, so no choice is marked as current.
    const auto code = m_state->sortOrderCode();
    auto *dialog = new ChoiceDialog(u"Order "_s + m_state->searchType() + u" by"_s, choices,
                                    code ? QVariant(*code) : QVariant(), this);
    connect(dialog, &ChoiceDialog::choiceChanged, this, [this](const QVariant &value) {
        if (value.isValid())
            m_state->chooseSortOrder(value.toString());
    });
    dialog->openNextTo(m_header->sortLink());
}

void VozuriveWidget::openRadiusDialog()
{
    std::vector<ChoiceDialog::Choice> choices;
    for (const SearchOption &option : m_state->searchOptions().distanceOptions()) {
        const QVariant value = choiceValue(option.code());
        // A code of 25 gives the label "25 miles" and the value 25 as a qint64, which equals a
        // current radius of 25.
        choices.push_back({ value.toString() + u" miles"_s, value });
    }
    const auto radius = m_state->searchRangeMiles();
    auto *dialog = new ChoiceDialog(u"Search for "_s + m_state->searchType() + u" within"_s, choices,
                                    radius ? QVariant::fromValue(*radius) : QVariant(), this);
    // A distance code given as the text "25" also ends up as the number 25 through toLongLong().
    connect(dialog, &ChoiceDialog::choiceChanged, this, [this](const QVariant &value) {
        if (value.isValid())
            m_state->chooseRadius(value.toLongLong());
    });
    dialog->openNextTo(m_header->radiusLink());
}

void VozuriveWidget::openResponseViewer()
{
    // The reference points into the state and is used up at once, before another search can
    // replace the response.
    const auto &response = m_state->searchResponse();
    if (!response || !m_context.pages)
        return;
    m_context.pages->requestRawAnswer(response->responseJson(),
                                      u"Search "_s + m_state->searchType() + u" response"_s);
}

void VozuriveWidget::focusSearch()
{
    m_typeahead->focusSearch();
}

} // namespace vozurive
