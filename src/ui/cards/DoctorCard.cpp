#include "cards/DoctorCard.h"

#include "app/AppContext.h"
#include "app/Theme.h"
#include "cards/CardParts.h"
#include "log/CustomLogger.h"
#include "cards/ProviderBadge.h"
#include "search/SearchOrigin.h"
#include "services/SearchDetailService.h"
#include "widgets/BorderContainer.h"
#include "widgets/ClickableAddress.h"
#include "widgets/IndicatorChip.h"
#include "widgets/MaterialIcons.h"
#include "widgets/SvgPicture.h"
#include "widgets/TextBlock.h"
#include "widgets/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vozurive {

DoctorCard::DoctorCard(Doctor doctor, ProfileImageType type, const AppContext &context, QWidget *parent)
    : ResultCard(context, parent), m_doctor(std::move(doctor)), m_profileImageType(type)
{
    setLabel(semanticsLabelString());
    setHint(QStringLiteral("Tap to view details for ") + doctorWholeName() + u'.');
    setContainer(true);
    build();
}

QString DoctorCard::semanticsLabelString() const
{
    return QStringLiteral("Doctor ") + doctorWholeName() + QStringLiteral(", ")
           + QString::number(m_doctor.distanceMiles(), 'f', 1) + QStringLiteral(" miles away");
}

QString DoctorCard::semanticsLabelOffers() const
{
    return offersLabel(m_doctor);
}

QString DoctorCard::offersLabel(const Doctor &doctor)
{
    QString offers;
    if (doctor.acceptNewPatients())
        offers += QStringLiteral("new patient scheduling, ");
    if (doctor.openScheduling())
        offers += QStringLiteral("online scheduling, ");
    if (doctor.videoVisits())
        offers += QStringLiteral("video visits, ");
    if (offers.isEmpty())
        return {};
    offers.chop(2);
    return QStringLiteral("Doctor ") + doctor.wholeName() + QStringLiteral(" offers ") + offers;
}

void DoctorCard::build()
{
    const QString name = doctorWholeName();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *badge = new ProviderBadge(
            CardParts::profileImage(m_doctor, Doctor::defaultSquareProfileSvg(), context().images),
            m_doctor.rating().average(), m_doctor.distanceMiles(), semanticsLabelString());
    connect(badge, &ProviderBadge::ratingUpdated, this, [](double rating) {
        clog().info(QStringLiteral("Rating updated to ") + CardParts::ratingText(rating));
    });
    setUpFrame(badge, new BorderContainer(QStringLiteral("DoctorCard"), body), column);

    const qreal titleSize = 0.9 * Theme::titleMediumSize;
    if (m_doctor.onMyCareteam()) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto *text = new QLabel(QStringLiteral("On My Care Team"));
        text->setFont(Theme::font(titleSize, QFont::Bold));
        row->addWidget(text);
        auto *heart = new QLabel;
        heart->setPixmap(MaterialIcons::pixmap(QStringLiteral("favorite"), 16, QColor(0xE5, 0x39, 0x35),
                                               devicePixelRatioF()));
        row->addWidget(heart);
        row->addStretch(1);
        addToMiddle(CardParts::labelled(
                QStringLiteral("Doctor ") + name + QStringLiteral(" is a provider on my care team."), line));
    }

    QFont nameFont = Theme::font(titleSize, QFont::Medium, QStringLiteral("Roboto"));
    TextBlock *nameText = CardParts::text(name, nameFont);
    nameText->setLineHeight(1.2);
    addToMiddle(Semantics::hidden(nameText));

    if (m_doctor.usesHealthSystemsEmr())
        addToMiddle(new SvgPicture(SearchBase::usesHealthSystemEmrSVG(), 20));

    if (m_doctor.hasSpecialties()) {
        const QString specialties = m_doctor.specialties().join(QStringLiteral(", "));
        TextBlock *text = CardParts::text(specialties, font());
        TextStyles::specialtyServiceStyle().applyTo(text);
        addToMiddle(CardParts::labelled(
                QStringLiteral("Doctor ") + name + QStringLiteral(" specializes in ") + specialties, text));
    }

    // A doctor without an address shows no address row.
    if (m_doctor.address()) {
        addToMiddle(new ClickableAddress(*m_doctor.address(), QStringLiteral("Primary address for ") + name,
                                         context().launcher, 2));
    }

    if (m_doctor.hasChips()) {
        QStringList chips;
        if (m_doctor.acceptNewPatients())
            chips.append(QStringLiteral("Accepts New Patients"));
        if (m_doctor.openScheduling())
            chips.append(QStringLiteral("Open Scheduling"));
        if (m_doctor.videoVisits())
            chips.append(QStringLiteral("Video Visits"));
        column->addWidget(new BorderContainer(
                QStringLiteral("DoctorCard.indicators"),
                CardParts::labelled(semanticsLabelOffers(), new IndicatorChipRow(chips))));
    }

    if (m_doctor.hasSoonestAvailable()) {
        const QString soonest = m_doctor.soonestPST();
        auto *text = new QLabel(QStringLiteral("Soonest Available: ") + soonest);
        text->setTextFormat(Qt::PlainText);
        column->addWidget(CardParts::labelled(
                QStringLiteral("Doctor ") + name + QStringLiteral(" has soonest available appointment on ")
                        + soonest,
                text));
    }
}

QCoro::Task<SearchDetailServiceResponse> DoctorCard::getDoctorDetail()
{
    QPointer<DoctorCard> self(this);
    SearchDetailService service(context().hostName, *context().http);
    const SearchDetailServiceParameters parameters(m_doctor.providerId(), kSearchOriginLongitude,
                                                   kSearchOriginLatitude, true);
    SearchDetailServiceResponse response = co_await service.getSearchDetail(parameters);
    if (self) {
        setDetailResponse(response);
        setDoctorDetail(response.doctor());
    }
    co_return response;
}

void DoctorCard::setDoctorDetail(std::optional<Doctor> doctor)
{
    m_doctorDetail = std::move(doctor);
}

void DoctorCard::setDetailResponse(std::optional<SearchDetailServiceResponse> response)
{
    m_detailResponse = std::move(response);
}

void DoctorCard::logSelection() const
{
    clog().info(QStringLiteral("Selected doctor: ") + m_doctor.providerId() + QStringLiteral(": ")
                + doctorWholeName());
}

QString DoctorCard::loadingMessage() const
{
    return QStringLiteral("Loading details for ") + doctorWholeName() + QStringLiteral("...");
}

QString DoctorCard::detailErrorContext() const
{
    return QStringLiteral("Error getting doctor detail: ");
}

} // namespace vozurive
