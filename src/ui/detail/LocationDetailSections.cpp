/*
 * Builds the body of a location's detail screen: hours, services and providers, each as a header
 * followed by its box, plus a row of chips made by a separate call. locationDetailSections decides
 * from the location's data and the visibility switches what appears, and passes DetailSectionParts
 * a lambda for each section's content. The item builders refer back to the record, which must
 * therefore outlive the lists. Hours entries without a description throw, and a failing provider
 * card is logged and thrown on.
 */
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/cards/DoctorAtLocationCard.h"
#include "ui/detail/BodyHeightsCalculator.h"
#include "ui/detail/DetailSectionParts.h"
#include "ui/detail/DetailVisibilityToggles.h"
#include "ui/detail/MultiItemViewBuilder.h"
#include "ui/detail/MultiViewOffstage.h"
#include "ui/detail/SearchDetailRecord.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/IconText.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// A text after a decorative icon of size 14 (the icon is no accessibility node of its own).
IconText *iconText(const QString &icon, const QColor &iconColor, int gap, const QString &content, qreal size,
                   QFont::Weight weight, Theme::Role color)
{
    // The icon is drawn once in the colour given, while the text takes a theme role that the
    // callback resolves each time it runs. Only the text can therefore change colour later.
    auto *block = new IconText(MaterialIcons::pixmap(icon, 14, iconColor), gap, content);
    block->setFont(Theme::font(size, weight));
    ColorScheme::follow(block, [block, color] { block->setColor(Theme::color(color)); });
    return block;
}

// One hours entry: the service type with its state icon, above the description. The description is
// optional and dereferenced below, so it is checked before any widget is made.
QWidget *hoursItem(const LocationProviderLocationHours &hours, int index)
{
    if (!hours.description())
        throw VozuriveError(u"An hours entry needs its description"_s);
    const qreal size = 0.9 * Theme::bodyMediumSize;
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Icon and colour both come from the entry. For the spoken state set below, an unknown openNow
    // counts as "Closed".
    IconText *service = iconText(hours.openIcon(), QColor::fromRgba(hours.openStateColor()), 5,
                                 hours.serviceType(), size, QFont::Medium, Theme::secondaryText);
    // The icon's colour says whether the service is open now; a screen reader hears it in words.
    service->setAccessibleDescription(hours.openNow().value_or(false) ? u"Open Now"_s : u"Closed"_s);
    rows->addWidget(service);
    // The description is shown whole, wrapped: the section is measured with all its lines.
    IconText *description = iconText(u"schedule"_s, Theme::color(Theme::outlineGrey), 5, *hours.description(),
                                     size, QFont::Medium, Theme::strongText);
    // The text's own width is ignored by the layout, so a long description wraps within the column
    // instead of widening it. No line limit is set here.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows->addWidget(description);
    BorderContainer::Options options;
    options.padding = QMargins(0, 2, 0, 2);
    // The index keeps the names of the entries apart: the first one is
    // "body.location.hours.item[0]".
    return new BorderContainer(u"body.location.hours.item["_s + QString::number(index) + u']', column,
                               options);
}

// Stacks the list of hours above a legend that explains the two state icons. Both belong to the
// section's content, so the section's measured height has to cover the legend too.
QWidget *hoursSection(const DetailSectionParts &parts)
{
    const Location &location = parts.record().location();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MultiItemViewBuilder(
        [&location](int index) { return hoursItem(location.providerLocationHours().at(index), index); },
        int(location.providerLocationHours().size()), u"body.location.hours"_s, parts.offstage(),
        DetailSectionParts::sectionViewType));
    column->addSpacing(8);
    // Equal stretches at both ends centre the two entries. The gaps within the legend are fixed: 8
    // from icon to word and 16 between the entries.
    auto *legend = new QHBoxLayout;
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(0);
    legend->addStretch(1);
    legend->addWidget(iconText(u"check_circle"_s,
                               QColor::fromRgba(LocationProviderLocationHours::openColor()), 8, u"Open Now"_s,
                               14, QFont::Normal, Theme::strongText));
    legend->addSpacing(16);
    legend->addWidget(iconText(u"cancel"_s, QColor::fromRgba(LocationProviderLocationHours::closedColor()), 8,
                               u"Closed"_s, 14, QFont::Normal, Theme::strongText));
    legend->addStretch(1);
    column->addLayout(legend);
    return box;
}

// Joins the service names into one paragraph, so "X-ray" and "Lab" become "X-ray, Lab".
QWidget *servicesSection(const DetailSectionParts &parts)
{
    auto *content = new TextBlock(parts.record().location().serviceNames().join(u", "_s));
    BorderContainer::Options options;
    options.padding = QMargins(0, 2, 0, 0);
    return new BorderContainer(u"body.location.services.text"_s, content, options);
}

// Makes one card per provider in a box with its own measured height, and gives each card the
// location's name as its return text.
QWidget *providersSection(const DetailSectionParts &parts)
{
    const Location &location = parts.record().location();
    const AppContext &context = parts.context();
    const std::shared_ptr<const SearchOptions> searchOptions = parts.sharedSearchOptions();
    const QString returnTo = location.name();
    // The location and the context are held by reference and must outlive the list's calls; the
    // shared pointer keeps the search options alive by itself.
    auto itemBuilder = [&location, &context, searchOptions, returnTo](int index) -> QWidget * {
        // A failure in the trace text or in the card is logged here, where it is known to concern
        // the providers, and then passed on to the caller.
        try {
            const LocationProvider &provider = location.providers().at(index);
            clog().trace(u"LocationProvider["_s + QString::number(index) + u"]: "_s + provider.toString());
            return DoctorAtLocationCard::create(provider, ProfileImageType::square, context, searchOptions,
                                                returnTo);
        } catch (const std::exception &error) {
            clog().error(u"Error rendering location providers: "_s + QString::fromUtf8(error.what()), error);
            throw;
        }
    };
    auto *list =
        new MultiItemViewBuilder(itemBuilder, int(location.providers().size()), u"body.location.providers"_s,
                                 parts.offstage(), DetailSectionParts::sectionViewType);
    BorderContainer::Options options;
    // Has no value in the measuring pass, so the box grows to fit its cards. The same name must be
    // used for the key below for the display pass to find the height.
    options.height = parts.measuredHeight(u"body.location.providers.list"_s);
    return parts.keyed(u"body.location.providers.list"_s,
                       new BorderContainer(u"body.location.providers.list"_s, list, options));
}

} // namespace

// Stands apart from the list of sections: it has no header and checks no visibility switch.
QWidget *locationChipsRow(const DetailSectionParts &parts)
{
    auto *row = new IndicatorChipRow(parts.record().locationChips());
    auto *box = new QWidget;
    box->setObjectName(u"body.location.chips"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 0, 0, 10);
    layout->addWidget(row);
    // Without a measured height the box keeps its natural size, which is what the measuring pass
    // needs. The key goes on this outer box, so the height covers its 10-pixel bottom margin as
    // well as the chips.
    if (const std::optional<int> height = parts.measuredHeight(u"body.location.chips"_s))
        box->setFixedHeight(*height);
    return parts.keyed(u"body.location.chips"_s, box);
}

// Header and section must be given the same data test and switch, so that both appear or both stay
// away. The lambdas refer to this function's parameter, so they must run before it returns.
QList<QWidget *> locationDetailSections(const DetailSectionParts &parts)
{
    const Location &location = parts.record().location();
    const DetailVisibilityToggles &toggles = parts.toggles();
    // Used for the header text only; the cards are made from location.providers().
    const int providerCount = parts.record().locationDoctorCount();
    const QString hours = u"body.location.hours"_s;
    const QString services = u"body.location.services"_s;
    const QString providers = u"body.location.providers"_s;
    QList<QWidget *> children;
    children << parts.header(hours, location.hasHours() && toggles.showLocationHours(), u"Open Hours"_s)
             << parts.section(hours, location.hasHours(), toggles.showLocationHours(), 2, 7,
                              toggles.drawLocationsHoursBorder(), [&] { return hoursSection(parts); });
    children << parts.header(services, location.hasServices() && toggles.showLocationServices(),
                             u"Services at this location"_s)
             << parts.section(services, location.hasServices(), toggles.showLocationServices(), 2, 7,
                              toggles.drawLocationServicesBorder(), [&] { return servicesSection(parts); });
    // A count of 1 gives "1 Provider at this location", while 0 and 4 take the plural, as in "4
    // Providers at this location".
    children << parts.header(providers, location.hasProviders() && toggles.showLocationProviders(),
                             QString::number(providerCount) + u" Provider"_s
                                 + (providerCount == 1 ? QString() : u"s"_s) + u" at this location"_s)
             << parts.section(providers, location.hasProviders(), toggles.showLocationProviders(), 2, 7,
                              toggles.drawLocationProvidersBorder(), [&] { return providersSection(parts); });
    return children;
}

} // namespace vozurive
