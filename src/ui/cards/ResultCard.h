#pragma once

#include "core/records/SearchDetailServiceResponse.h"
#include "ui/widgets/Semantics.h"

#include <QPointer>
#include <memory>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QVBoxLayout;

namespace vozurive {

class SearchOptions;

struct AppContext;
class ProviderBadge;

// What the doctor and location cards of a result list share: a raised card with rounded corners
// and a soft shadow that reacts to a click (or Enter / Space) as a whole; a top row of the badge,
// a middle column and a forward arrow; and the way a tap opens the detail: the card logs the
// selection and asks for a detail page, which fetches the detail through the card.
class ResultCard : public Semantics
{
    Q_OBJECT

public:
    ~ResultCard() override;

    const AppContext &context() const { return m_context; }
    // Adds a row to the middle of the top row (rows stay at the top of the column).
    void addToMiddle(QWidget *row);

    // Starts what a tap does. Safe to call again while a fetch runs: every tap fetches.
    void open();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    ResultCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
               QWidget *parent);

    // Builds the frame: the badge on the left, the arrow on the right; `body` (the card's whole
    // content, usually a border container) holds the rows below.
    void setUpFrame(ProviderBadge *badge, QWidget *body, QVBoxLayout *bodyColumn);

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

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    static constexpr int cornerRadius = 12;
    static constexpr int outerMargin = 4;

private:
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QVBoxLayout *m_middle = nullptr;
    bool m_pressed = false;
};

} // namespace vozurive
