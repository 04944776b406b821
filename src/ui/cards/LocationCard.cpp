#include "cards/LocationCard.h"

#include "app/AppContext.h"
#include "app/Theme.h"
#include "cards/CardParts.h"
#include "log/CustomLogger.h"
#include "cards/ProviderBadge.h"
#include "search/SearchOrigin.h"
#include "services/SearchDetailService.h"
#include "widgets/ClickableAddress.h"
#include "widgets/IndicatorChip.h"
#include "widgets/SectionHeading.h"
#include "widgets/TextBlock.h"

#include <QVBoxLayout>

namespace vozurive {

namespace {

bool isTrue(const std::optional<bool> &flag)
{
    return flag.value_or(false);
}

} // namespace

LocationCard::LocationCard(Location location, ProfileImageType type, const AppContext &context,
                           QWidget *parent)
    : ResultCard(context, parent), m_location(std::move(location)), m_profileImageType(type)
{
    setLabel(semanticsLabelString());
    setHint(QStringLiteral("Tap to view details for ") + locationName());
    build();
}

QString LocationCard::locationName() const
{
    return m_location.address().locationName().value_or(QStringLiteral("Location"));
}

QString LocationCard::semanticsLabelString() const
{
    return QStringLiteral("Location ") + locationName() + QStringLiteral(", ")
           + QString::number(m_location.distanceMiles(), 'f', 1) + QStringLiteral(" miles away");
}

QString LocationCard::semanticsLabelOffers() const
{
    return offersLabel(m_location, locationName());
}

QString LocationCard::offersLabel(const Location &location, const QString &locationName)
{
    QString text = isTrue(location.openWhen().now()) ? QStringLiteral("is open now") : QString();
    const LocationFlags &flags = location.flags();
    const QList<std::pair<bool, QString>> offers{
            {isTrue(flags.acceptWalkIns()), QStringLiteral(" walk-ins")},
            {location.hasReservations(), QStringLiteral(" appointment reservations")},
            {isTrue(flags.onsiteImaging()), QStringLiteral(" onsite imaging")},
            {isTrue(flags.onsiteLabDraws()), QStringLiteral(" onsite lab draws")},
    };
    bool first = true;
    for (const auto &[holds, phrase] : offers) {
        if (!holds)
            continue;
        if (first)
            text += text.isEmpty() ? QStringLiteral("offers") : QStringLiteral(", and offers");
        else
            text += u',';
        text += phrase;
        first = false;
    }
    if (text.isEmpty())
        return {};
    return QStringLiteral("Location ") + locationName + u' ' + text;
}

QStringList LocationCard::chipLabels(const Location &location)
{
    QStringList chips;
    if (isTrue(location.openWhen().now()))
        chips.append(QStringLiteral("Open Now"));
    if (isTrue(location.flags().acceptWalkIns()))
        chips.append(QStringLiteral("Walk-ins"));
    if (location.hasReservations())
        chips.append(QStringLiteral("Reserve Spot"));
    if (isTrue(location.flags().onsiteImaging()))
        chips.append(QStringLiteral("Has Imaging"));
    if (isTrue(location.flags().onsiteLabDraws()))
        chips.append(QStringLiteral("Has Lab"));
    return chips;
}

void LocationCard::build()
{
    const QString name = locationName();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *badge = new ProviderBadge(
            CardParts::profileImage(m_location, Location::defaultSquareProfileSvg(), context().images),
            m_location.rating().average(), m_location.distanceMiles(), semanticsLabelString());
    connect(badge, &ProviderBadge::ratingUpdated, this, [](double rating) {
        clog().info(QStringLiteral("Rating updated to ") + CardParts::ratingText(rating));
    });
    setUpFrame(badge, body, column);

    SectionHeading::Options nameOptions;
    nameOptions.maxLines = 2;
    nameOptions.ellipsis = true;
    addToMiddle(Semantics::hidden(new SectionHeading(m_location.locationNameWrapped(), nameOptions)));

    if (const std::optional<QString> &hours = m_location.openWhen().hours()) {
        auto *block = new QWidget;
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(CardParts::text(QStringLiteral("Open Hours"),
                                         Theme::font(0.9 * Theme::bodyMediumSize, QFont::Bold)));
        lines->addWidget(CardParts::text(*hours, font()));
        addToMiddle(CardParts::labelled(
                QStringLiteral("Open hours for ") + name + QStringLiteral(" are ") + *hours, block));
    }

    addToMiddle(new ClickableAddress(m_location.address(), QStringLiteral("Address for ") + name,
                                     context().launcher, 2));

    if (m_location.hasChips())
        column->addWidget(
                CardParts::labelled(semanticsLabelOffers(), new IndicatorChipRow(chipLabels(m_location))));
}

QCoro::Task<SearchDetailServiceResponse> LocationCard::getLocationDetail()
{
    QPointer<LocationCard> self(this);
    SearchDetailService service(context().hostName, *context().http);
    const SearchDetailServiceParameters parameters(m_location.locationId(), kSearchOriginLongitude,
                                                   kSearchOriginLatitude, true);
    SearchDetailServiceResponse response = co_await service.getSearchDetail(parameters);
    if (self) {
        setDetailResponse(response);
        setLocationDetil(response.location());
    }
    co_return response;
}

void LocationCard::setLocationDetil(std::optional<Location> location)
{
    m_locationDetail = std::move(location);
}

void LocationCard::setDetailResponse(std::optional<SearchDetailServiceResponse> response)
{
    m_detailResponse = std::move(response);
}

void LocationCard::logSelection() const
{
    clog().info(QStringLiteral("Selected location: ") + m_location.locationId() + QStringLiteral(": ")
                + locationName());
}

QString LocationCard::loadingMessage() const
{
    return QStringLiteral("Loading details for ") + locationName();
}

QString LocationCard::detailErrorContext() const
{
    return QStringLiteral("Error getting location detail: ");
}

} // namespace vozurive
