/*
 * Lays out and paints the compact card of one place where a doctor practises. The name and the
 * address are child widgets in a layout, while the picture, the distance and the arrow are painted
 * by paintEvent in the side margins that the layout leaves free, so the width constants bind the
 * two halves together. The constructor throws on a record it cannot show, and create() turns that
 * into a logged error and an empty box, which gives its caller a widget in either case.
 */
#include "ui/cards/LocationForDoctorCard.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SquareAvatar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vozurive {

namespace {
constexpr int verticalMargin = 4;
} // namespace

LocationForDoctorCard::LocationForDoctorCard(DoctorLocation doctorLocation, ProfileImageType profileImageType,
                                             const AppContext &context,
                                             std::shared_ptr<const SearchOptions> searchOptions,
                                             const QString &returnTo, QWidget *parent)
    : CompactCard(context, std::move(searchOptions), returnTo, parent)
    , m_doctorLocation(std::move(doctorLocation))
    , m_profileImageType(profileImageType)
{
    // Both checks run before any child is made. A throw here destroys the base part and the
    // members, and the new expression releases the memory, so create() has nothing to delete.
    if (!m_doctorLocation.distanceMiles())
        throw VozuriveError(u"The location has no distance"_s);
    if (!m_doctorLocation.address().locationName())
        throw VozuriveError(u"The location's address has no location name"_s);
    setObjectName(u"LocationForDoctorCard"_s);
    const QString name = locationName();
    // Chopping three characters removes " mi": "2.5 mi" becomes "2.5", and the label ends in "2.5
    // miles away."
    setLabel(name + u", "_s + distanceText().chopped(3) + u" miles away."_s);
    setHint(u"Tap to view details for "_s + name + u'.');
    setContainer(true);
    setExcludeSemantics(true);

    // The photo URL only decides whether there is a picture to load; the address actually used is
    // the proxy one.
    const std::optional<QString> &photo = m_doctorLocation.urls().photoProfileUrl();
    m_image = photo ? ProfileImage::network(QUrl(m_doctorLocation.urls().proxyPhotoProfileURL()),
                                            locationName(), context.images, this)
                    : ProfileImage::asset(Location::defaultSquareProfileSvg(), this);
    // The card paints the image itself, so it must repaint when the image changes, for instance
    // from placeholder to loaded picture.
    connect(m_image, &ProfileImage::changed, this, qOverload<>(&QWidget::update));

    auto *middle = new QWidget;
    auto *column = new QVBoxLayout(middle);
    column->setContentsMargins(0, namePadding(), 0, 0);
    column->setSpacing(0);
    SectionHeading::Options heading;
    heading.fontSize = 13;
    heading.ellipsis = true;
    auto *title = new SectionHeading(name, heading);
    // Ignoring the width hint keeps a long name from widening the card; the heading is cut with an
    // ellipsis instead.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    m_address =
        new ClickableAddress(m_doctorLocation.address(), u"Address for "_s + name, context.launcher, 0);
    column->addWidget(m_address);
    column->addStretch(1);

    auto *row = new QHBoxLayout(this);
    // The left and right margins are the columns that paintEvent draws into, so no child widget
    // may reach into them.
    row->setContentsMargins(avatarColumnWidth, verticalMargin, arrowColumnWidth, verticalMargin);
    row->setSpacing(0);
    row->addWidget(new BorderContainer(u"LocationForDoctorCard.nameAddress"_s, middle), 1);
    const QFontMetricsF metrics(font());
    // The layout knows nothing of the painted parts, so their height is reserved here. With a font
    // height of 15.2 that is 60 + 4 + 15.2, rounded up to 80, plus 8 for the margins: 88.
    setMinimumHeight(int(std::ceil(avatarSide + 4 + metrics.height())) + 2 * verticalMargin);
}

QWidget *LocationForDoctorCard::create(const DoctorLocation &doctorLocation,
                                       ProfileImageType profileImageType, const AppContext &context,
                                       std::shared_ptr<const SearchOptions> searchOptions,
                                       const QString &returnTo)
{
    // Any standard exception from building ends here, so one bad record costs its own card and not
    // the screen around it.
    try {
        return new LocationForDoctorCard(doctorLocation, profileImageType, context, std::move(searchOptions),
                                         returnTo);
    } catch (const std::exception &error) {
        clog().error(u"Error in LocationForDoctor.build(context): "_s + QString::fromUtf8(error.what()),
                     error);
        return new BoxNoOp;
    }
}

QString LocationForDoctorCard::distanceText() const
{
    return QString::number(m_doctorLocation.distanceMiles().value_or(0.0), 'f', 1) + u" mi"_s;
}

void LocationForDoctorCard::paintEvent(QPaintEvent *event)
{
    // The base paints first; the picture, distance and arrow are then drawn over it.
    CompactCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is centred in its column: (80 - 60) / 2 leaves 10 on either side.
    const qreal left = (avatarColumnWidth - avatarSide) / 2.0;
    SquareAvatar::paint(painter, QRectF(left, verticalMargin, avatarSide, avatarSide), m_image);
    painter.setPen(Theme::color(Theme::strongText));
    painter.drawText(
        QRectF(0, verticalMargin + avatarSide + 4, avatarColumnWidth, QFontMetricsF(font()).height()),
        Qt::AlignHCenter | Qt::AlignTop, distanceText());
    paintArrow(painter, arrowColumnWidth);
}

void LocationForDoctorCard::logSelection() const
{
    // A missing id is logged as "null", while recordId() gives an empty string for the same case.
    clog().info(u"Selected location: "_s + m_doctorLocation.locationId().value_or(u"null"_s) + u": "_s
                + locationName());
}

} // namespace vozurive
