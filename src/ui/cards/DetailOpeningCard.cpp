#include "ui/cards/DetailOpeningCard.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"

#include <QPointer>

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

void DetailOpeningCard::open()
{
    guarded(detailErrorContext(), [this] {
        logSelection();
        if (!m_context.pages)
            throw VozuriveError(u"There is no page navigator to open the detail on"_s);
        m_context.pages->requestDetail({ .loadingText = loadingMessage(),
                                         .returnTo = m_returnTo,
                                         .errorContext = detailErrorContext(),
                                         .fetch = [self = QPointer<DetailOpeningCard>(
                                                       this)]() -> QCoro::Task<SearchDetailServiceResponse> {
                                             // The fetch starts at once, while the card is there; it keeps
                                             // the answer itself.
                                             return self->fetchDetail();
                                         },
                                         .recordKind = recordKind(),
                                         .recordName = recordName(),
                                         .context = &m_context,
                                         .searchOptions = m_searchOptions });
    });
}

} // namespace vozurive
