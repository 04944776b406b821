#include "ui/shell/PageRouter.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/detail/JsonViewer.h"
#include "ui/shell/Navigator.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/PageAppBar.h"

#include <QScopeGuard>

namespace vozurive {

using namespace Qt::StringLiterals;

PageRouter::PageRouter(Navigator *navigator, PageRequests *requests, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
{
    connect(requests, &PageRequests::detailRequested, this, &PageRouter::openDetail);
    connect(requests, &PageRequests::rawAnswerRequested, this,
            [this](const Json &answer, const QString &title) {
                auto *viewer = new JsonViewer(answer, title);
                open(viewer, viewer->appBar());
            });
    connect(requests, &PageRequests::backRequested, this, &PageRouter::close);
}

void PageRouter::open(QWidget *page, PageAppBar *appBar)
{
    if (appBar) {
        QPointer<QWidget> target(page);
        connect(appBar, &PageAppBar::backRequested, this, [this, target] { close(target); });
    }
    m_navigator->push(page);
}

void PageRouter::close(QWidget *widget)
{
    if (QWidget *page = pageOf(widget))
        m_navigator->remove(page);
}

QWidget *PageRouter::pageOf(QWidget *widget) const
{
    for (QWidget *page = widget; page; page = page->parentWidget()) {
        if (page->parentWidget() == m_navigator && m_navigator->indexOf(page) >= 0)
            return page;
    }
    return nullptr;
}

void PageRouter::openDetail(const DetailRequest &request)
{
    auto *loading = new LoadingScreen(request.loadingText);
    open(loading, loading->appBar());
    runGuarded(request.errorContext, showDetail(request, QPointer<QWidget>(loading)));
}

QCoro::Task<> PageRouter::showDetail(DetailRequest request, QPointer<QWidget> loading)
{
    // Whatever ends the fetch without an answer to show closes the loading page.
    QPointer<PageRouter> self(this);
    QPointer<Navigator> navigator(m_navigator);
    auto closeLoading = qScopeGuard([&] {
        if (navigator && loading)
            navigator->remove(loading);
    });
    const SearchDetailServiceResponse response = co_await request.fetch();
    if (!response.doctor() && !response.location()) {
        throw VozuriveError(u"The detail answer for "_s + response.id().value_or(u"(no identifier)"_s)
                            + u" holds no record"_s);
    }
    if (self && navigator && loading) {
        closeLoading.dismiss();
        auto *viewer = new JsonViewer(response.responseData(), u"Search Detail Response"_s);
        QPointer<QWidget> target(viewer);
        connect(viewer->appBar(), &PageAppBar::backRequested, this, [this, target] { close(target); });
        navigator->replace(loading, viewer);
    }
}

} // namespace vozurive
