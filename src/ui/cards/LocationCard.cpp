/*
 * Builds the result-list card of one location record and the sentences spoken for it. The
 * constructor stores the record, sets label and hint from it and then calls build(), which gives
 * the badge and an empty column to ResultCard::setUpFrame and fills in the rows. What the location
 * offers is worked out twice from the same conditions, in offersLabel for the spoken sentence and
 * in chipLabels for the visible chips, so a change to one needs its match in the other.
 */
#include "ui/cards/LocationCard.h"

#include "core/log/CustomLogger.h"
#include "ui/app/AppContext.h"
#include "ui/cards/CardParts.h"
#include "ui/cards/ProviderBadge.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/TextBlock.h"

#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

bool isTrue(const std::optional<bool> &flag)
{
    // An unset flag counts as false: what the record does not state is neither shown nor spoken.
    return flag.value_or(false);
}

} // namespace

LocationCard::LocationCard(Location location, ProfileImageType type, const AppContext &context,
                           std::shared_ptr<const SearchOptions> searchOptions, QWidget *parent)
    : ResultCard(context, std::move(searchOptions), parent)
    , m_location(std::move(location))
    , m_profileImageType(type)
{
    // The texts below read m_location, so the record must already have been moved into the member
    // by the initializer list.
    setLabel(semanticsLabelString());
    setHint(u"Tap to view details for "_s + locationName());
    build();
}

QString LocationCard::locationName() const
{
    return m_location.address().locationName().value_or(u"Location"_s);
}

QString LocationCard::semanticsLabelString() const
{
    // The distance is rounded to one decimal, so 2.46 is spoken as "2.5 miles away".
    return u"Location "_s + locationName() + u", "_s + QString::number(m_location.distanceMiles(), 'f', 1)
        + u" miles away"_s;
}

QString LocationCard::semanticsLabelOffers() const
{
    return offersLabel(m_location, locationName());
}

QString LocationCard::offersLabel(const Location &location, const QString &locationName)
{
    QString text = isTrue(location.openWhen().now()) ? u"is open now"_s : QString();
    const LocationFlags &flags = location.flags();
    // Each phrase brings its own leading space because it is joined directly to "offers" or to a
    // comma.
    const QList<std::pair<bool, QString>> offers {
        { isTrue(flags.acceptWalkIns()), u" walk-ins"_s },
        { location.hasReservations(), u" appointment reservations"_s },
        { isTrue(flags.onsiteImaging()), u" onsite imaging"_s },
        { isTrue(flags.onsiteLabDraws()), u" onsite lab draws"_s },
    };
    bool first = true;
    for (const auto &[holds, phrase] : offers) {
        if (!holds)
            continue;
        // Only the first offer that holds writes the verb. With walk-ins and imaging at a place
        // not open now, the text grows from "offers" to "offers walk-ins" to "offers walk-ins,
        // onsite imaging".
        if (first)
            text += text.isEmpty() ? u"offers"_s : u", and offers"_s;
        else
            text += u',';
        text += phrase;
        first = false;
    }
    if (text.isEmpty())
        return {};
    return u"Location "_s + locationName + u' ' + text;
}

QStringList LocationCard::chipLabels(const Location &location)
{
    QStringList chips;
    if (isTrue(location.openWhen().now()))
        chips.append(u"Open Now"_s);
    if (isTrue(location.flags().acceptWalkIns()))
        chips.append(u"Walk-ins"_s);
    if (location.hasReservations())
        chips.append(u"Reserve Spot"_s);
    if (isTrue(location.flags().onsiteImaging()))
        chips.append(u"Has Imaging"_s);
    if (isTrue(location.flags().onsiteLabDraws()))
        chips.append(u"Has Lab"_s);
    return chips;
}

void LocationCard::build()
{
    const QString name = locationName();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *badge =
        new ProviderBadge(CardParts::profileImage(m_location, m_location.name(),
                                                  Location::defaultSquareProfileSvg(), context().images),
                          m_location.rating().average(), m_location.distanceMiles(), semanticsLabelString());
    // This connection only logs. Passing the new rating on to the list is done by the connection
    // that setUpFrame makes to the same signal.
    connect(badge, &ProviderBadge::ratingUpdated, this,
            [](double rating) { clog().info(u"Rating updated to "_s + CardParts::ratingText(rating)); });
    // This has to come before the first addToMiddle, since it creates the middle column those rows
    // are inserted into.
    setUpFrame(badge, body, column);

    SectionHeading::Options nameOptions;
    nameOptions.maxLines = 2;
    nameOptions.ellipsis = true;
    // The name is already part of the badge's label, so the heading is hidden to keep it from
    // being read twice.
    addToMiddle(Semantics::hidden(new SectionHeading(m_location.locationNameWrapped(), nameOptions)));

    // Without opening hours the whole block is left out, heading included.
    if (const std::optional<QString> &hours = m_location.openWhen().hours()) {
        auto *block = new QWidget;
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(
            CardParts::text(u"Open Hours"_s, Theme::font(0.9 * Theme::bodyMediumSize, QFont::Bold)));
        lines->addWidget(CardParts::text(*hours, font()));
        addToMiddle(CardParts::labelled(u"Open hours for "_s + name + u" are "_s + *hours, block));
    }

    addToMiddle(new ClickableAddress(m_location.address(), u"Address for "_s + name, context().launcher, 2));

    // The chips go into the body column, so they run below the whole top row instead of beside the
    // badge.
    if (m_location.hasChips())
        column->addWidget(
            CardParts::labelled(semanticsLabelOffers(), new IndicatorChipRow(chipLabels(m_location))));
}

void LocationCard::logSelection() const
{
    clog().info(u"Selected location: "_s + m_location.locationId() + u": "_s + locationName());
}

QString LocationCard::loadingMessage() const
{
    return u"Loading details for "_s + locationName();
}

} // namespace vozurive
