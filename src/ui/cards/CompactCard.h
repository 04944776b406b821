#pragma once

#include "core/records/SearchDetailServiceResponse.h"
#include "ui/widgets/Semantics.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace vozurive {

class SearchOptions;

struct AppContext;

// What the compact cards inside a detail screen share: the whole card reacts to a click (or Enter /
// Space) by logging the selection and asking for a detail page, whose "Return to " link names the
// screen the card is on; a light highlight while hovered or pressed and a focus frame.
class CompactCard : public Semantics
{
    Q_OBJECT

public:
    const AppContext &context() const { return m_context; }
    const std::shared_ptr<const SearchOptions> &searchOptions() const { return m_searchOptions; }
    const QString &returnTo() const { return m_returnTo; }

    // Starts what a tap does; every tap fetches again.
    void open();

protected:
    CompactCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                const QString &returnTo, QWidget *parent);

    virtual void logSelection() const = 0;
    virtual QString loadingMessage() const = 0;
    virtual QString detailErrorContext() const = 0;
    virtual QCoro::Task<SearchDetailServiceResponse> fetchDetail() = 0;
    virtual QString recordKind() const = 0;
    virtual QString recordName() const = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

    // Paints the forward arrow in the right column of the given width.
    void paintArrow(QPainter &painter, int columnWidth) const;

private:
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QString m_returnTo;
    bool m_pressed = false;
};

} // namespace vozurive
