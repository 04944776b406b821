#pragma once

#include "ui/app/PageRequests.h"
#include "ui/widgets/Tappable.h"

#include <memory>

namespace vozurive {

class SearchOptions;

struct AppContext;

// A card that opens a detail page when tapped: the tap logs the selection and asks for the page of
// the card's record, whose "Return to " link names `returnTo`. The card only asks; the page router
// fetches the detail.
class DetailOpeningCard : public Tappable
{
    Q_OBJECT

public:
    const AppContext &context() const { return m_context; }
    const std::shared_ptr<const SearchOptions> &searchOptions() const { return m_searchOptions; }
    const QString &returnTo() const { return m_returnTo; }

    // Starts what a tap does. Safe to call again while a page loads: every tap asks again.
    void open();
    // The page request of the card's record.
    DetailRequest detailRequest() const;

protected:
    DetailOpeningCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                      QString returnTo, QWidget *parent);

    // Logs the selection, as the card's kind asks for.
    virtual void logSelection() const = 0;
    virtual QString loadingMessage() const = 0;
    // Which record the card shows, and its name.
    virtual RecordKind recordKind() const = 0;
    virtual QString recordId() const = 0;
    virtual QString recordName() const = 0;

private:
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QString m_returnTo;
};

} // namespace vozurive
