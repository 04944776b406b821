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
#include "ui/settings/SettingsPage.h"
#include "ui/shell/Navigator.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/PageAppBar.h"

#include "core/log/CustomLogger.h"

#include <QLocale>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

PageRouter::PageRouter(Navigator *navigator, PageRequests *requests, const AppContext &context,
                       QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_context(context)
{
    connect(requests, &PageRequests::detailRequested, this, &PageRouter::openDetail);
    connect(requests, &PageRequests::rawAnswerRequested, this,
            [this](const Json &answer, const QString &title) {
                auto *viewer = new JsonViewer(answer, title);
                open(viewer, viewer->appBar());
            });
    connect(requests, &PageRequests::backRequested, this, &PageRouter::close);
    connect(requests, &PageRequests::settingsRequested, this, &PageRouter::openSettings);
    connect(requests, &PageRequests::savedRequested, this, &PageRouter::openSaved);
    connect(requests, &PageRequests::appointmentsRequested, this, &PageRouter::openAppointments);
}

void PageRouter::open(QWidget *page, PageAppBar *appBar)
{
    closeOnBack(page, appBar);
    m_navigator->push(page);
}

void PageRouter::closeOnBack(QWidget *page, PageAppBar *appBar)
{
    if (!appBar)
        return;
    QPointer<QWidget> target(page);
    connect(appBar, &PageAppBar::backRequested, this, [this, target] { close(target); });
}

void PageRouter::close(QWidget *widget)
{
    if (QWidget *page = pageOf(widget))
        m_navigator->remove(page);
}

QString PageRouter::shownPageName() const
{
    for (int index = m_navigator->depth() - 1; index > 0; --index) {
        QWidget *page = m_navigator->widget(index);
        if (qobject_cast<LoadingScreen *>(page))
            continue;
        if (const auto *detail = qobject_cast<SearchDetail *>(page))
            return detail->record().name();
        if (const auto *appBar = page->findChild<PageAppBar *>())
            return appBar->title();
    }
    return u"Vozurive"_s;
}

QWidget *PageRouter::pageOf(QWidget *widget) const
{
    for (QWidget *page = widget; page; page = page->parentWidget()) {
        if (page->parentWidget() == m_navigator && m_navigator->indexOf(page) >= 0)
            return page;
    }
    return nullptr;
}

bool PageRouter::focusIfOpen(const QPointer<QWidget> &page)
{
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

void PageRouter::openAppointments(const AppointmentsRequest &request)
{
    auto *page = new AppointmentsPage(request, m_context);
    open(page, page->appBar());
    page->setFocus(Qt::OtherFocusReason);
    page->load();
}

void PageRouter::openDetail(const DetailRequest &request)
{
    auto *loading = new LoadingScreen(request.loadingText);
    open(loading, loading->appBar());
    runGuarded(request.errorContext(), showDetail(request, QPointer<QWidget>(loading)));
}

void PageRouter::retryDetail(const DetailRequest &request, QWidget *errorPage)
{
    auto *loading = new LoadingScreen(request.loadingText);
    closeOnBack(loading, loading->appBar());
    if (!m_navigator->replace(errorPage, loading))
        return;
    loading->setFocus(Qt::OtherFocusReason);
    runGuarded(request.errorContext(), showDetail(request, QPointer<QWidget>(loading)));
}

namespace {

// What a page shown from a saved record's kept copy says above it.
QString keptCopyNotice(const QDateTime &receivedAt)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime local = receivedAt.toLocalTime();
    return u"The service could not be reached. This is the copy saved on "_s
        + english.toString(local.date(), u"MMMM d, yyyy"_s) + u" at "_s
        + english.toString(local.time(), u"h:mm AP"_s) + u"; it may be out of date."_s;
}

} // namespace

QCoro::Task<> PageRouter::showDetail(DetailRequest request, QPointer<QWidget> loading)
{
    QPointer<PageRouter> self(this);
    QPointer<Navigator> navigator(m_navigator);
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
        if (failure.isEmpty())
            failure = u"The answer of the service could not be read."_s;
        result.reset();
    }
    if (!self || !navigator || !loading)
        co_return;
    if (!result) {
        auto *page = notFound
            ? DetailErrorPage::notFound(request.kindName(), request.id, request.name, request.returnTo)
            : new DetailErrorPage(request.kindName(), request.name, failure, request.returnTo, retry);
        closeOnBack(page, page->appBar());
        connect(page, &DetailErrorPage::retryRequested, this,
                [this, request, page] { retryDetail(request, page); });
        if (navigator->replace(loading, page))
            page->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    const SearchDetailServiceResponse &response = result->response;
    SearchDetailRecord record =
        response.doctor() ? SearchDetailRecord(*response.doctor()) : SearchDetailRecord(*response.location());
    std::shared_ptr<const SearchOptions> options = request.searchOptions;
    if (!options && m_optionsSource)
        options = m_optionsSource();
    auto *page = new SearchDetail(std::move(record), response.rawAnswer(), m_context, std::move(options),
                                  request.returnTo);
    if (result->keptCopyFrom)
        page->setNotice(keptCopyNotice(*result->keptCopyFrom));
    // Keyboard focus goes to the new page, so Tab, Escape and Alt+Left work there at once.
    if (navigator->replace(loading, page))
        page->setFocus(Qt::OtherFocusReason);
}

} // namespace vozurive
