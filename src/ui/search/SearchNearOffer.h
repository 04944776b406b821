#pragma once

#include "core/search/Place.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace vozurive {

struct AppContext;

// Shown over the empty result of a keyword that names a place (a ZIP code, a city): the button
// "Search near <place>" that searches around that place instead. It asks the service's places for
// the keyword and offers the place only when the keyword names one of them whole; a lookup that
// fails, or finds no such place, offers nothing. On a wide window it keeps to the readable column.
class SearchNearOffer : public QWidget
{
    Q_OBJECT

public:
    explicit SearchNearOffer(const AppContext &context, QWidget *parent = nullptr);

    // Looks up the place `keyword` names and offers it when there is one. Keywords that cannot
    // name a place are not looked up.
    QCoro::Task<> offerFor(QString keyword);
    // Hides the offer; a lookup under way is dropped.
    void withdraw();

    QPushButton *button() const { return m_button; }
    // The place offered; none while nothing is offered.
    const std::optional<Place> &place() const { return m_place; }

    // "Search near " and the place's label.
    static QString offerText(const Place &place);

signals:
    void placeChosen(const Place &place);
    // A lookup has ended, with or without a place to offer.
    void lookupFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void offer(const Place &place);
    void choose();

    const AppContext &m_context;
    QPushButton *m_button;
    std::optional<Place> m_place;
    // Counts the lookups: the answer of one withdrawn meanwhile is dropped.
    quint64 m_generation = 0;
};

} // namespace vozurive
