/*
 * Opens, swaps and closes pages on two stacks: the window's navigator, and a pane beside the home
 * screen when the window is wide enough. Pages reached from a chosen card carry a chain mark, and
 * a resize moves them from one stack to the other. For a detail, a loading page goes up first, a
 * coroutine looks the record up, and the loading page is then replaced by the detail or an error
 * page, whose retry repeats these steps. Index 0 of either stack never belongs to the chain.
 */
#include "ui/shell/PageRouter.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/DetailLookup.h"
#include "core/services/NetworkManager.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/detail/AppointmentsPage.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/detail/JsonViewer.h"
#include "ui/detail/SearchDetail.h"
#include "ui/saved/SavedPage.h"
#include "ui/search/SearchMatches.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/Navigator.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/PageAppBar.h"

#include "core/log/CustomLogger.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QLocale>
#include <algorithm>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Marks the pages of the chosen card's chain, on whichever stack they are.
const char *const chainProperty = "vozuriveDetailChain";

// A page that was never marked has no such property, which reads as false, and so does a null
// page.
bool isOnChain(const QWidget *page)
{
    return page && page->property(chainProperty).toBool();
}

void setOnChain(QWidget *page, bool onChain)
{
    page->setProperty(chainProperty, onChain);
}

LazyCardList *listHolding(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *list = qobject_cast<LazyCardList *>(w))
            return list;
    }
    return nullptr;
}

} // namespace

PageRouter::PageRouter(Navigator *navigator, PageRequests *requests, const AppContext &context,
                       QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_context(context)
{
    connect(requests, &PageRequests::detailRequested, this, &PageRouter::openDetail);
    connect(requests, &PageRequests::rawAnswerRequested, this,
            [this](const Json &answer, const QString &title, QWidget *from) {
                auto *viewer = new JsonViewer(answer, title);
                openFrom(from, viewer, viewer->appBar());
            });
    connect(requests, &PageRequests::backRequested, this, &PageRouter::close);
    connect(requests, &PageRequests::settingsRequested, this, &PageRouter::openSettings);
    connect(requests, &PageRequests::savedRequested, this, &PageRouter::openSaved);
    connect(requests, &PageRequests::appointmentsRequested, this, &PageRouter::openAppointments);
    // The navigator's resize events are what tell the router to move the chain between the stacks.
    m_navigator->installEventFilter(this);
}

void PageRouter::open(QWidget *page, PageAppBar *appBar)
{
    closeOnBack(page, appBar);
    m_navigator->push(page);
}

// Picks one of three ways. A card in a list on the home page starts a new chain, a widget on a
// chain page adds to the chain, and anything else pushes an unmarked page over the window. So
// appointments opened from a detail in the pane land in the pane too.
void PageRouter::openFrom(QWidget *from, QWidget *page, PageAppBar *appBar)
{
    QWidget *fromPage = pageOf(from);
    const bool fromHome = fromPage && fromPage == m_navigator->widget(0);
    LazyCardList *list = fromHome ? listHolding(from) : nullptr;
    if (!list && !isOnChain(fromPage)) {
        open(page, appBar);
        return;
    }
    if (list) {
        // A card of the list starts the chain afresh: the detail of the card chosen before goes.
        closeChain();
        // Set after closeChain, which clears both the chosen list and its highlighted index.
        m_chosenList = list;
        list->setChosenIndex(list->indexOf(from));
    }
    setOnChain(page, true);
    closeOnBack(page, appBar);
    if (Navigator *side = isSideBySide() ? pane() : nullptr) {
        // The slot is hidden while the pane has no page, so it has to be shown for the new one to
        // be seen.
        side->parentWidget()->show();
        side->push(page);
    } else {
        m_navigator->push(page);
    }
}

// Consumes page in every case: it is either placed or deleted, so a caller must not touch it after
// false. The chain mark is copied, which keeps a detail on the chain when it takes the place of
// its loading page.
bool PageRouter::replace(QWidget *existing, QWidget *page)
{
    Navigator *stack = stackOf(existing);
    if (!stack) {
        delete page;
        return false;
    }
    setOnChain(page, isOnChain(existing));
    return stack->replace(existing, page);
}

void PageRouter::closeOnBack(QWidget *page, PageAppBar *appBar)
{
    if (!appBar)
        return;
    // The page may be gone when the signal comes; the pointer is null then, and close does nothing
    // with null.
    QPointer<QWidget> target(page);
    connect(appBar, &PageAppBar::backRequested, this, [this, target] { close(target); });
}

void PageRouter::close(QWidget *widget)
{
    // Any widget inside a page will do. For the home page remove returns false, so nothing closes
    // and afterClose does not run.
    QWidget *page = pageOf(widget);
    if (Navigator *stack = stackOf(page); stack && stack->remove(page))
        afterClose();
}

void PageRouter::afterClose()
{
    // Depth 1 means that only the blank first page is left, so the slot is hidden and the list
    // gets the room.
    if (m_pane)
        m_pane->parentWidget()->setVisible(m_pane->depth() > 1);
    // While a chain page remains, say the detail under closed appointments, the card stays chosen.
    if (!chainPages().isEmpty() || !m_chosenList)
        return;
    LazyCardList *list = std::exchange(m_chosenList, nullptr);
    // Read before the reset to -1, since the focus goes back to this card, and only when the home
    // page is in view.
    const int chosen = list->chosenIndex();
    list->setChosenIndex(-1);
    if (m_navigator->currentIndex() == 0)
        list->focusItem(chosen);
}

void PageRouter::closeChain()
{
    // chainPages returns a list of its own, so removing pages from the stacks does not disturb the
    // loop.
    for (QWidget *page : chainPages())
        stackOf(page)->remove(page);
    if (m_pane)
        m_pane->parentWidget()->setVisible(m_pane->depth() > 1);
    if (m_chosenList)
        std::exchange(m_chosenList, nullptr)->setChosenIndex(-1);
}

// Lists the chain bottom first within a stack. placeChain relies on that order to rebuild it the
// same way up.
QWidgetList PageRouter::chainPages() const
{
    QWidgetList pages;
    for (const Navigator *stack : { m_pane.data(), m_navigator }) {
        for (int i = 1; stack && i < stack->count(); ++i) {
            if (isOnChain(stack->widget(i)))
                pages.append(stack->widget(i));
        }
    }
    return pages;
}

QString PageRouter::shownPageName() const
{
    // The pages pushed over the home screen stand in front of the side pane's.
    for (const Navigator *stack : { m_navigator, m_pane.data() }) {
        // Goes from the top down and stops above index 0. With a loading page over a detail, the
        // detail's record gives the name; with nothing above the home page, the fallback below
        // does.
        for (int index = stack ? stack->depth() - 1 : 0; index > 0; --index) {
            QWidget *page = stack->widget(index);
            if (qobject_cast<LoadingScreen *>(page))
                continue;
            if (const auto *detail = qobject_cast<SearchDetail *>(page))
                return detail->record().name();
            if (const auto *appBar = page->findChild<PageAppBar *>())
                return appBar->title();
        }
    }
    return u"Vozurive"_s;
}

// Walks up from the widget and returns the nearest page. The pane sits inside the home page, so a
// widget in it yields the pane's page, not the home page. The indexOf test matters because a page
// removed from a stack stays its child until it is deleted or moved.
QWidget *PageRouter::pageOf(QWidget *widget) const
{
    for (QWidget *page = widget; page; page = page->parentWidget()) {
        if (Navigator *stack = qobject_cast<Navigator *>(page->parentWidget());
            stack && (stack == m_navigator || stack == m_pane) && stack->indexOf(page) >= 0)
            return page;
    }
    return nullptr;
}

// Matches only the page itself; for a widget inside a page, call pageOf first.
Navigator *PageRouter::stackOf(QWidget *page) const
{
    for (Navigator *stack : { m_pane.data(), m_navigator }) {
        if (page && stack && stack->indexOf(page) >= 0)
            return stack;
    }
    return nullptr;
}

SearchMatches *PageRouter::home() const
{
    return m_navigator->count() > 0 ? qobject_cast<SearchMatches *>(m_navigator->widget(0)) : nullptr;
}

bool PageRouter::isSideBySide() const
{
    // A width of exactly sideBySideWidth counts as wide enough, but a home page without a detail
    // slot never does.
    const SearchMatches *shown = home();
    return shown && shown->detailSlot() && m_navigator->width() >= sideBySideWidth;
}

Navigator *PageRouter::pane()
{
    QWidget *slot = home() ? home()->detailSlot() : nullptr;
    if (!slot)
        return nullptr;
    // A new home page brings its own slot, so a pane that sits in another slot is not reused. The
    // slot needs a layout already, and adding the pane to it makes the slot its parent, which the
    // show and hide calls elsewhere depend on.
    if (!m_pane || m_pane->parentWidget() != slot) {
        m_pane = new Navigator;
        m_pane->setObjectName(u"detailPane"_s);
        // Shown while the pane holds no page; the slot is hidden then.
        m_pane->addWidget(new QWidget);
        slot->layout()->addWidget(m_pane);
    }
    return m_pane;
}

bool PageRouter::eventFilter(QObject *watched, QEvent *event)
{
    // The navigator already has its new width when this event arrives. The event is passed on, so
    // the navigator still handles it.
    if (watched == m_navigator && event->type() == QEvent::Resize)
        placeChain();
    return QObject::eventFilter(watched, event);
}

// Moves the whole chain when the width calls for the other stack. With home and settings on the
// navigator and pages A and B in the pane, narrowing gives home, A, B, settings: the chain goes in
// from index 1, and settings stays in front.
void PageRouter::placeChain()
{
    const QWidgetList pages = chainPages();
    if (pages.isEmpty())
        return;
    Navigator *from = stackOf(pages.first());
    Navigator *to = isSideBySide() ? pane() : m_navigator;
    if (!to || from == to)
        return;
    // The same pages move, bottom first: their state and the focus stay.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // Worked out before the move, because take hides each page and the focus is lost with it.
    const bool focusOnChain = focused && std::any_of(pages.begin(), pages.end(), [&](const QWidget *page) {
                                  return page == focused || page->isAncestorOf(focused);
                              });
    // Shown first, so that the pages become visible as they arrive and the focus can be given back
    // at the end.
    if (to == m_pane)
        m_pane->parentWidget()->show();
    int at = 1;
    for (QWidget *page : pages)
        to->insert(at++, page, from->take(page));
    if (m_pane)
        m_pane->parentWidget()->setVisible(m_pane->depth() > 1);
    if (focusOnChain && focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

bool PageRouter::focusIfOpen(const QPointer<QWidget> &page)
{
    // A closed page lives on until the event loop deletes it, so a pointer that is not null does
    // not prove that the page is still open; pageOf does.
    if (!page || !pageOf(page))
        return false;
    page->setFocus(Qt::OtherFocusReason);
    return true;
}

void PageRouter::openSettings()
{
    if (focusIfOpen(m_settingsPage))
        return;
    auto *page = new SettingsPage(m_context, u"Vozurive"_s);
    connect(page, &SettingsPage::originChosen, this, &PageRouter::originChosen);
    connect(page, &SettingsPage::serviceUrlChosen, this, &PageRouter::serviceUrlChosen);
    connect(page, &SettingsPage::colorSchemeChosen, this, &PageRouter::colorSchemeChosen);
    m_settingsPage = page;
    open(page, page->appBar());
    page->setFocus(Qt::OtherFocusReason);
}

void PageRouter::openSaved()
{
    if (focusIfOpen(m_savedPage))
        return;
    auto *page = new SavedPage(m_context, u"Vozurive"_s);
    m_savedPage = page;
    open(page, page->appBar());
    page->setFocus(Qt::OtherFocusReason);
}

// Each request gets a page of its own, with no search for one already open; where it goes depends
// on the widget it came from.
void PageRouter::openAppointments(const AppointmentsRequest &request, QWidget *from)
{
    auto *page = new AppointmentsPage(request, m_context);
    openFrom(from, page, page->appBar());
    page->setFocus(Qt::OtherFocusReason);
    page->load();
}

void PageRouter::openDetail(const DetailRequest &request, QWidget *from)
{
    auto *loading = new LoadingScreen(request.loadingText);
    openFrom(from, loading, loading->appBar());
    // The coroutine gets a guarded pointer to the loading page, which is how it learns that the
    // user closed it in the meantime.
    runGuarded(request.errorContext(), showDetail(request, QPointer<QWidget>(loading)));
}

void PageRouter::retryDetail(const DetailRequest &request, QWidget *errorPage)
{
    auto *loading = new LoadingScreen(request.loadingText);
    closeOnBack(loading, loading->appBar());
    // When the error page has already been closed, replace has deleted the new loading page, so
    // nothing may use it after this.
    if (!replace(errorPage, loading))
        return;
    loading->setFocus(Qt::OtherFocusReason);
    runGuarded(request.errorContext(), showDetail(request, QPointer<QWidget>(loading)));
}

namespace {

// What a page shown from a saved record's kept copy says above it.
QString keptCopyNotice(const QDateTime &receivedAt)
{
    // A fixed locale keeps the month name and AM or PM in English on any system: 14:07 local time
    // reads "2:07 PM".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime local = receivedAt.toLocalTime();
    return u"The service could not be reached. This is the copy saved on "_s
        + english.toString(local.date(), u"MMMM d, yyyy"_s) + u" at "_s
        + english.toString(local.time(), u"h:mm AP"_s) + u"; it may be out of date."_s;
}

} // namespace

// Takes its arguments by value because they must outlast the caller while the lookup is awaited.
// Failures inside the try block end as an exception, with failure holding the text for the user,
// and an empty result afterwards selects the error page.
QCoro::Task<> PageRouter::showDetail(DetailRequest request, QPointer<QWidget> loading)
{
    // The router can be destroyed during the wait, so no member may be used after it until this
    // pointer has been checked.
    QPointer<PageRouter> self(this);
    QString failure;
    auto retry = DetailErrorPage::Retry::notOffered;
    bool notFound = false;
    std::optional<DetailLookupResult> result;
    try {
        if (!m_context.http)
            throw VozuriveError(u"There is no network access to fetch the detail with"_s);
        DetailLookup lookup(m_context.settings->serviceUrl(), *m_context.http, m_context.saved);
        result = co_await lookup.lookUp(request.kind, request.id, m_context.settings->origin());
        const SearchDetailServiceResponse &response = result->response;
        if (const std::optional<ServiceFailure> &serviceFailure = response.failure()) {
            // Cancelled as the window closed: there is nobody left to tell.
            if (serviceFailure->kind == ServiceFailure::Kind::cancelled)
                co_return;
            // Set before the throw: the user reads this text, while the exception's own message
            // goes to the log.
            failure = serviceFailure->userMessage();
            notFound = serviceFailure->isNotFound();
            // Asking again may help when the service failed or could not be reached, not when it
            // sent an answer that cannot be used.
            if (DetailLookup::isOutage(*serviceFailure))
                retry = DetailErrorPage::Retry::offered;
            throw VozuriveError(serviceFailure->message);
        }
        if (!response.doctor() && !response.location()) {
            failure = u"The service sent no details for it."_s;
            throw VozuriveError(u"The detail answer for "_s + response.id().value_or(u"(no identifier)"_s)
                                + u" holds no record"_s);
        }
    } catch (const std::exception &error) {
        // Logged in the context of the record's kind; the loading page becomes a page that says so.
        clog().error(request.errorContext() + QString::fromUtf8(error.what()), error);
        // Reached with no text when something threw before one was chosen, such as an answer that
        // fails to parse.
        if (failure.isEmpty())
            failure = u"The answer of the service could not be read."_s;
        // The answer may have arrived before the throw, so it is dropped here; otherwise the code
        // below would build a detail page from it.
        result.reset();
    }
    if (!self || !loading)
        co_return;
    if (!result) {
        auto *page = notFound
            ? DetailErrorPage::notFound(request.kindName(), request.id, request.name, request.returnTo)
            : new DetailErrorPage(request.kindName(), request.name, failure, request.returnTo, retry);
        closeOnBack(page, page->appBar());
        // The request is captured as a copy, so a retry works after this coroutine has ended.
        connect(page, &DetailErrorPage::retryRequested, this,
                [this, request, page] { retryDetail(request, page); });
        // False means that the loading page left the stack and that page is already deleted, hence
        // no focus call.
        if (replace(loading, page))
            page->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    const SearchDetailServiceResponse &response = result->response;
    // The check in the try block ensures that one of the two is present; the doctor is taken if
    // both are.
    SearchDetailRecord record =
        response.doctor() ? SearchDetailRecord(*response.doctor()) : SearchDetailRecord(*response.location());
    // Options sent with the request come first, then those the source can supply. They may still
    // be null when the page is built.
    std::shared_ptr<const SearchOptions> options = request.searchOptions;
    if (!options && m_optionsSource)
        options = m_optionsSource();
    auto *page = new SearchDetail(std::move(record), response.rawAnswer(), m_context, std::move(options),
                                  request.returnTo);
    if (result->keptCopyFrom)
        page->setNotice(keptCopyNotice(*result->keptCopyFrom));
    // Keyboard focus goes to the new page, so Tab, Escape and Alt+Left work there at once.
    if (replace(loading, page))
        page->setFocus(Qt::OtherFocusReason);
}

} // namespace vozurive
