#pragma once

#include "core/search/SearchDetailServiceResponse.h"
#include "ui/widgets/Tappable.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace vozurive {

class SearchOptions;

struct AppContext;

// A card that opens a detail page when tapped: the tap logs the selection and asks for a detail page,
// which fetches the detail through the card and whose "Return to " link names `returnTo`.
class DetailOpeningCard : public Tappable
{
    Q_OBJECT

public:
    const AppContext &context() const { return m_context; }
    const std::shared_ptr<const SearchOptions> &searchOptions() const { return m_searchOptions; }
    const QString &returnTo() const { return m_returnTo; }

    // Starts what a tap does. Safe to call again while a fetch runs: every tap fetches.
    void open();

protected:
    DetailOpeningCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                      QString returnTo, QWidget *parent);

    // Logs the selection, as the card's kind asks for.
    virtual void logSelection() const = 0;
    virtual QString loadingMessage() const = 0;
    // Context text of a failed detail fetch in the log.
    virtual QString detailErrorContext() const = 0;
    // Fetches the detail and stores it in the card's state.
    virtual QCoro::Task<SearchDetailServiceResponse> fetchDetail() = 0;
    // What the card shows: "doctor" or "location", and the record's name.
    virtual QString recordKind() const = 0;
    virtual QString recordName() const = 0;

private:
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QString m_returnTo;
};

} // namespace vozurive
