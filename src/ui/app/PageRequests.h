#pragma once

#include "core/json/Json.h"
#include "core/search/SearchDetailServiceResponse.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace vozurive {

struct AppContext;
class SearchOptions;

// What opening a record's detail needs: the text of the loading page, what the detail page's back
// link names, the log context of a failed fetch, the fetch itself (which may also keep the answer in
// the card that asked), what was tapped (its kind, "doctor" or "location", and its name, for the
// page shown when the fetch fails), and what the detail page shares with the other screens.
struct DetailRequest
{
    QString loadingText;
    QString returnTo;
    QString errorContext;
    std::function<QCoro::Task<SearchDetailServiceResponse>()> fetch;
    QString recordKind;
    QString recordName;
    const AppContext *context = nullptr;
    // The options the detail screen takes its header texts from, handed on by the card.
    std::shared_ptr<const SearchOptions> searchOptions;
};

// The one way screens ask for pages. Cards, links and app bars call these; the shell's page router
// listens and is the only one that pushes and pops pages.
class PageRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void requestDetail(const DetailRequest &request) { emit detailRequested(request); }
    void requestRawAnswer(const Json &answer, const QString &title)
    {
        emit rawAnswerRequested(answer, title);
    }
    // Closes the page that holds `widget`.
    void requestBack(QWidget *widget) { emit backRequested(widget); }

signals:
    void detailRequested(const DetailRequest &request);
    void rawAnswerRequested(const Json &answer, const QString &title);
    void backRequested(QWidget *widget);
};

} // namespace vozurive
