/*
 * Turns a tap into a request for a detail page. The constructor ties the tap signal to open(),
 * which collects the record's kind, id, name and loading text from the subclass, has the subclass
 * log the selection and then passes the request to the context's PageRequests.
 */
#include "ui/cards/DetailOpeningCard.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"

namespace vozurive {

using namespace Qt::StringLiterals;

DetailOpeningCard::DetailOpeningCard(const AppContext &context,
                                     std::shared_ptr<const SearchOptions> searchOptions, QString returnTo,
                                     QWidget *parent)
    : Tappable(parent)
    , m_context(context)
    , m_searchOptions(std::move(searchOptions))
    , m_returnTo(std::move(returnTo))
{
    connect(this, &Semantics::tapRequested, this, &DetailOpeningCard::open);
}

DetailRequest DetailOpeningCard::detailRequest() const
{
    return { .kind = recordKind(),
             .id = recordId(),
             .name = recordName(),
             .loadingText = loadingMessage(),
             .returnTo = m_returnTo,
             .searchOptions = m_searchOptions };
}

void DetailOpeningCard::open()
{
    const DetailRequest request = detailRequest();
    // The selection is logged before the pages are checked, so a tap that can open nothing still
    // leaves its log line. The lambda borrows `request`, so it must run before open() returns.
    guarded(request.errorContext(), [this, &request] {
        logSelection();
        if (!m_context.pages)
            throw VozuriveError(u"There is no page navigator to open the detail on"_s);
        m_context.pages->requestDetail(request, this);
    });
}

} // namespace vozurive
