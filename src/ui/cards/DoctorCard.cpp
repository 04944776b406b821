/*
 * Builds a doctor's result card once, in the constructor, from its own copy of the record. build()
 * sets up the frame with the badge first, then adds the care team line, name, icon, specialties
 * and address to the middle, and last puts the chips and the soonest appointment in the column
 * below. Rows whose data is missing are left out rather than shown empty. Much of the content is
 * wrapped in a label that names the doctor, so that it makes sense when read aloud by itself.
 */
#include "ui/cards/DoctorCard.h"

#include "core/log/CustomLogger.h"
#include "ui/app/AppContext.h"
#include "ui/cards/CardParts.h"
#include "ui/cards/ProviderBadge.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/SvgPicture.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

DoctorCard::DoctorCard(Doctor doctor, ProfileImageType type, const AppContext &context,
                       std::shared_ptr<const SearchOptions> searchOptions, QWidget *parent)
    : ResultCard(context, std::move(searchOptions), parent)
    , m_doctor(std::move(doctor))
    , m_profileImageType(type)
{
    // The texts and build() read m_doctor, because the `doctor` parameter has already been moved
    // from.
    setLabel(semanticsLabelString());
    setHint(u"Tap to view details for "_s + doctorWholeName() + u'.');
    setContainer(true);
    build();
}

QString DoctorCard::semanticsLabelString() const
{
    // The distance is given with one decimal, so 3.14 is read as "3.1 miles away" and 2 as "2.0
    // miles away".
    return u"Doctor "_s + doctorWholeName() + u", "_s + QString::number(m_doctor.distanceMiles(), 'f', 1)
        + u" miles away"_s;
}

QString DoctorCard::semanticsLabelOffers() const
{
    return offersLabel(m_doctor);
}

QString DoctorCard::offersLabel(const Doctor &doctor)
{
    // Each phrase brings its own trailing comma and space, and the last pair is cut off at the
    // end. New patients and video visits give "new patient scheduling, video visits, ", which
    // becomes "new patient scheduling, video visits".
    QString offers;
    if (doctor.acceptNewPatients())
        offers += u"new patient scheduling, "_s;
    if (doctor.openScheduling())
        offers += u"online scheduling, "_s;
    if (doctor.videoVisits())
        offers += u"video visits, "_s;
    // Without any offer the label is empty, instead of a sentence that ends after "offers".
    if (offers.isEmpty())
        return {};
    offers.chop(2);
    return u"Doctor "_s + doctor.wholeName() + u" offers "_s + offers;
}

void DoctorCard::build()
{
    const QString name = doctorWholeName();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *badge = new ProviderBadge(
        CardParts::profileImage(m_doctor, name, Doctor::defaultSquareProfileSvg(), context().images),
        m_doctor.rating().average(), m_doctor.distanceMiles(), semanticsLabelString());
    // The lambda captures nothing from the card, and having the card as context ends the
    // connection when the card is destroyed.
    connect(badge, &ProviderBadge::ratingUpdated, this,
            [](double rating) { clog().info(u"Rating updated to "_s + CardParts::ratingText(rating)); });
    // The frame gets the column while it is still empty, so the chips and the appointment row
    // appended further down come after anything placed here.
    setUpFrame(badge, new BorderContainer(u"DoctorCard"_s, body), column);

    const qreal titleSize = 0.9 * Theme::titleMediumSize;
    if (m_doctor.onMyCareteam()) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto *text = new QLabel(u"On My Care Team"_s);
        text->setFont(Theme::font(titleSize, QFont::Bold));
        row->addWidget(text);
        auto *heart = new QLabel;
        // Drawn for the screen's pixel ratio, so the icon stays sharp on a high-density display.
        heart->setPixmap(
            MaterialIcons::pixmap(u"favorite"_s, 16, Theme::color(Theme::accentRed), devicePixelRatioF()));
        row->addWidget(heart);
        row->addStretch(1);
        addToMiddle(CardParts::labelled(u"Doctor "_s + name + u" is a provider on my care team."_s, line));
    }

    QFont nameFont = Theme::font(titleSize, QFont::Medium, u"Roboto"_s);
    TextBlock *nameText = CardParts::text(name, nameFont);
    nameText->setLineHeight(1.2);
    // Hidden from accessibility because the card's own label already says the name.
    addToMiddle(Semantics::hidden(nameText));

    if (m_doctor.usesHealthSystemsEmr())
        addToMiddle(new SvgPicture(SearchBase::usesHealthSystemEmrSVG(), 20));

    if (m_doctor.hasSpecialties()) {
        const QString specialties = m_doctor.specialties().join(u", "_s);
        TextBlock *text = CardParts::text(specialties, font());
        TextStyles::specialtyServiceStyle().applyTo(text);
        addToMiddle(CardParts::labelled(u"Doctor "_s + name + u" specializes in "_s + specialties, text));
    }

    // A doctor without an address shows no address row.
    if (m_doctor.address()) {
        addToMiddle(new ClickableAddress(*m_doctor.address(), u"Primary address for "_s + name,
                                         context().launcher, 2));
    }

    // These three tests mirror those in offersLabel(), in the same order, so the chips seen and
    // the offers read aloud agree. A new chip needs its phrase there as well.
    if (m_doctor.hasChips()) {
        QStringList chips;
        if (m_doctor.acceptNewPatients())
            chips.append(u"Accepts New Patients"_s);
        if (m_doctor.openScheduling())
            chips.append(u"Open Scheduling"_s);
        if (m_doctor.videoVisits())
            chips.append(u"Video Visits"_s);
        column->addWidget(
            new BorderContainer(u"DoctorCard.indicators"_s,
                                CardParts::labelled(semanticsLabelOffers(), new IndicatorChipRow(chips))));
    }

    if (m_doctor.hasSoonestAvailable()) {
        const QString soonest = m_doctor.soonestPST();
        auto *text = new QLabel(u"Soonest Available: "_s + soonest);
        // QLabel guesses the format by default; plain text shows the record's value as it is, even
        // when it looks like markup.
        text->setTextFormat(Qt::PlainText);
        column->addWidget(CardParts::labelled(
            u"Doctor "_s + name + u" has soonest available appointment on "_s + soonest, text));
    }
}

void DoctorCard::logSelection() const
{
    clog().info(u"Selected doctor: "_s + m_doctor.providerId() + u": "_s + doctorWholeName());
}

QString DoctorCard::loadingMessage() const
{
    return u"Loading details for "_s + doctorWholeName() + u"..."_s;
}

} // namespace vozurive
