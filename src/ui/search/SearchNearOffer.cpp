/*
 * Keeps one button in step with the latest keyword lookup. offerFor() clears the previous offer,
 * checks the keyword, suspends for the service's answer and hands a matching place to offer(),
 * which stores it and shows the button. A click runs choose(), which withdraws the offer and then
 * emits placeChosen. withdraw() raises m_generation, and a resumed lookup compares its own number
 * with it to learn whether it is stale.
 */
#include "ui/search/SearchNearOffer.h"

#include "core/log/CustomLogger.h"
#include "core/search/PlaceKeyword.h"
#include "core/services/NetworkManager.h"
#include "core/services/PlacesService.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/widgets/ControlStyle.h"
#include "ui/widgets/ReadableColumn.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace vozurive {

using namespace Qt::StringLiterals;

SearchNearOffer::SearchNearOffer(const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_button(ControlStyle::primaryButton({}))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button, 0, Qt::AlignLeft);
    connect(m_button, &QPushButton::clicked, this, &SearchNearOffer::choose);
    hide();
}

QString SearchNearOffer::offerText(const Place &place)
{
    return u"Search near "_s + place.label();
}

QCoro::Task<> SearchNearOffer::offerFor(QString keyword)
{
    withdraw();
    // Read after withdraw() has raised the counter: if this lookup holds 5 and a second one
    // starts, m_generation becomes 6 and this answer is dropped without a signal.
    const quint64 lookup = m_generation;
    const PlaceKeyword named(keyword);
    if (!named.looksLikePlace() || !m_context.http) {
        emit lookupFinished();
        co_return;
    }
    // The widget may be destroyed while the coroutine is suspended, so self must be tested before
    // m_generation is read.
    QPointer<SearchNearOffer> self(this);
    PlacesService service(m_context.settings->serviceUrl(), *m_context.http);
    const PlacesAnswer answer = co_await service.getPlaces(keyword);
    if (!self || lookup != m_generation)
        co_return;
    // A failed lookup has been logged; the empty result stays as it is.
    if (const std::optional<Place> place = named.placeIn(answer.places))
        offer(*place);
    emit lookupFinished();
}

void SearchNearOffer::withdraw()
{
    ++m_generation;
    m_place.reset();
    hide();
}

void SearchNearOffer::offer(const Place &place)
{
    m_place = place;
    const QString text = offerText(place);
    // The label is the service's plain text: an ampersand in it is no shortcut mark.
    m_button->setText(QString(text).replace(u'&', u"&&"_s));
    m_button->setAccessibleName(text);
    show();
}

void SearchNearOffer::choose()
{
    if (!m_place)
        return;
    // A copy, because withdraw() resets m_place before the signal is emitted.
    const Place place = *m_place;
    clog().info(u"Search near offered place chosen: "_s + place.label());
    withdraw();
    emit placeChosen(place);
}

void SearchNearOffer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect column = readableColumn(rect());
    layout()->setContentsMargins(column.left() + 8, 8, width() - column.right() - 1 + 8, 8);
}

} // namespace vozurive
