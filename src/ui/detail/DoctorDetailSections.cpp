/*
 * Builds the body of a doctor's detail screen as a flat list in which each section's header comes
 * right before its box. doctorDetailSections drives the build: it works out which sections have
 * data, fetches the header texts from the doctor options, and hands DetailSectionParts a lambda
 * that makes the content of each section. The helpers above it read the same record through the
 * parts and hold no state of their own. Heights are looked up by section name, so the name strings
 * tie the measuring pass to the display pass and must agree between them. A missing name record or
 * option entry throws, and no list is returned.
 */
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/options/SearchOptions.h"
#include "core/util/PhoneFormatter.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/cards/LocationForDoctorCard.h"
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
#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/BulletList.h"
#include "ui/widgets/BulletPoint.h"
#include "ui/widgets/BulletPointWidget.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/ClickableContactInfo.h"
#include "ui/widgets/IconText.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SvgPicture.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The header text the doctor options give for `key`: its description, or the key itself when its
// entry has none. A key the options do not publish at all cannot be headed.
QString publishedDescription(const SearchOptionsForType &options, const QString &key)
{
    // The header texts are worked out before the header call decides whether to show anything. A
    // missing key therefore ends the whole body build, even for a doctor who has no data for that
    // section.
    if (!options.filterMapping().find(key))
        throw VozuriveError(u"The doctor options publish no entry for \""_s + key + u'"');
    return options.fieldDescriptionOf(key);
}

// Gives the ending for English counts: 1 gives nothing, while 0 and 2 both give "s", as in "0
// practicing locations".
QString plural(qsizetype count)
{
    return count == 1 ? QString() : u"s"_s;
}

// The factor multiplies the theme's medium body size, so 0.8 is a fifth smaller than body text.
// The colour is asked of Theme inside the callback instead of being captured, so each run of the
// callback uses the colour in force at that moment.
TextBlock *greyText(const QString &text, qreal factor)
{
    auto *block = new TextBlock(text);
    block->setFont(Theme::font(factor * Theme::bodyMediumSize, QFont::Medium));
    ColorScheme::follow(block, [block] { block->setColor(Theme::color(Theme::secondaryText)); });
    return block;
}

// Lays out two columns: the button with the soonest appointment on the left, the bullets on the
// right. The left column keeps the width it needs, because only the right one is added with a
// stretch factor.
QWidget *schedulingSection(const DetailSectionParts &parts)
{
    const Doctor &doctor = parts.record().doctor();
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(15, 2, 25, 2);
    left->setSpacing(0);
    // This may be the empty box instead of a button, and the cast keeps the fixed size off it so
    // that it takes no 175 by 30 area. For a real button, a text scale of 1.2 gives a width of
    // lround(210), so 210 by 30.
    QWidget *button = schedulingButton(parts);
    // The width grows with the text size; the text zoom scales the fixed height itself.
    if (!qobject_cast<BoxNoOp *>(button))
        button->setFixedSize(int(std::lround(175 * Theme::textScale())), 30);
    left->addWidget(button);
    // The two lines appear together or not at all, and soonestPST is read only once a soonest
    // appointment is known to exist.
    if (doctor.soonestNewPatient()) {
        left->addWidget(greyText(u"Soonest Appointment:"_s, 0.8));
        left->addWidget(greyText(doctor.soonestPST(), 0.8));
    }
    // Takes the spare height below the button and the appointment lines, which keeps them at the
    // top when the bullets make the row taller.
    left->addStretch(1);
    row->addLayout(left);

    // The bullets are spaced evenly down the section's height: equal stretches before, between and
    // after them share the room the left column leaves.
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    // With two bullets the column ends up with three stretches of equal weight, so 60 spare pixels
    // become 20 before, 20 between and 20 after. With no bullets this one stretch is all the
    // column holds.
    right->addStretch(1);
    const auto addBullet = [right](QWidget *bullet) {
        right->addWidget(bullet);
        right->addStretch(1);
    };
    if (doctor.acceptNewPatients())
        addBullet(new BulletPoint(u"Accepts New Patients"_s));
    if (doctor.videoVisits())
        addBullet(new BulletPoint(u"Offers Video Visits"_s));
    // The flag is optional, and an unset one counts as false, so the network picture needs an
    // explicit true.
    if (doctor.flags().usesHealthSystemsEmr().value_or(false))
        addBullet(new BulletPointWidget(new SvgPicture(SearchBase::healthSystemInNetworkSvg(), 20)));
    row->addLayout(right, 1);
    return box;
}

// Puts all the specialties in one text block, so "Cardiology" and "Surgery" read as "Cardiology,
// Surgery" and flow as a single paragraph.
QWidget *specialtiesSection(const DetailSectionParts &parts)
{
    auto *text = new TextBlock(parts.record().doctor().specialties().join(u", "_s));
    BorderContainer::Options options;
    options.padding = QMargins(0, 2, 0, 0);
    return new BorderContainer(u"body.doctor.specialties.text"_s, text, options);
}

// Makes one card per location inside a box that has a measured height of its own, apart from the
// height of the section around it. The doctor's whole name goes to each card as its return text.
QWidget *locationsSection(const DetailSectionParts &parts)
{
    const Doctor &doctor = parts.record().doctor();
    const QString returnTo = doctor.wholeName();
    const AppContext &context = parts.context();
    const std::shared_ptr<const SearchOptions> searchOptions = parts.sharedSearchOptions();
    // The doctor and the context are captured by reference, so both must outlive every call the
    // list makes to this builder. The search options are captured as a shared pointer, which keeps
    // them alive for as long as the builder exists.
    auto itemBuilder = [&doctor, &context, searchOptions, returnTo](int index) -> QWidget * {
        // The trace line is inside the try as well, so a failure while describing the location is
        // logged just like one while making its card. Rethrowing lets the failure reach the caller
        // instead of leaving a gap in the list.
        try {
            const DoctorLocation &location = doctor.locations().at(index);
            clog().trace(u"DoctorLocation["_s + QString::number(index) + u"]: "_s + location.toString());
            return LocationForDoctorCard::create(location, ProfileImageType::square, context, searchOptions,
                                                 returnTo);
        } catch (const std::exception &error) {
            clog().error(u"Error rendering doctor locations: "_s + QString::fromUtf8(error.what()), error);
            throw;
        }
    };
    // The list is named "body.doctor.locations", while the box around it adds ".list", which keeps
    // the key of the inner box distinct from that of the section.
    auto *list =
        new MultiItemViewBuilder(itemBuilder, int(doctor.locations().size()), u"body.doctor.locations"_s,
                                 parts.offstage(), DetailSectionParts::sectionViewType);
    BorderContainer::Options options;
    // Empty in the measuring pass, which leaves the box free to take its natural height; the
    // display pass gets the number found then. The name asked for here must be the one keyed
    // below, or the lookup would be for another widget.
    options.height = parts.measuredHeight(u"body.doctor.locations.list"_s);
    return parts.keyed(u"body.doctor.locations.list"_s,
                       new BorderContainer(u"body.doctor.locations.list"_s, list, options));
}

// One entry: the education type in grey above the school name with its icon. Both values are
// optional and are dereferenced further down, so the check comes first, before any widget has been
// allocated.
QWidget *educationItem(const DoctorEducation &education, int index)
{
    if (!education.educationType() || !education.schoolName())
        throw VozuriveError(u"An education entry needs its education type and school name"_s);
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    items->addWidget(greyText(*education.educationType(), 0.9));
    // The school's icon is decoration beside its name: one text node for a screen reader.
    auto *school = new IconText(MaterialIcons::pixmap(education.icon(), 14, Theme::color(Theme::outlineGrey)),
                                5, *education.schoolName());
    school->setFont(Theme::font(0.9 * Theme::bodyMediumSize, QFont::Medium));
    ColorScheme::follow(school, [school] { school->setColor(Theme::color(Theme::strongText)); });
    // The name is held to one line and shortened with an ellipsis when it does not fit. The
    // Ignored width policy makes the layout disregard the text's own width, so a long school name
    // cannot push the column wider.
    school->setMaxLines(1);
    school->setElide(true);
    school->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    items->addWidget(school);
    BorderContainer::Options options;
    options.padding = QMargins(0, 2, 0, 2);
    // The index makes each entry's name unique within the list; the third entry is
    // "body.doctor.education.item[2]".
    return new BorderContainer(u"body.doctor.education.item["_s + QString::number(index) + u']', column,
                               options);
}

// Unlike the locations, this list gets no measured box of its own, only the one that section()
// puts around it. The doctor is captured by reference and must outlive the list's calls to the
// lambda.
QWidget *educationSection(const DetailSectionParts &parts)
{
    const Doctor &doctor = parts.record().doctor();
    return new MultiItemViewBuilder(
        [&doctor](int index) { return educationItem(doctor.education().at(index), index); },
        int(doctor.education().size()), u"body.doctor.education"_s, parts.offstage(),
        DetailSectionParts::sectionViewType);
}

} // namespace

// Open scheduling is tested first, so such a doctor gets "Click to schedule" even when new
// patients are not accepted. Without it, accepting new patients decides between "Call to schedule"
// and the empty box.
QWidget *schedulingButton(const DetailSectionParts &parts)
{
    const Doctor &doctor = parts.record().doctor();
    QPushButton *button = nullptr;
    if (doctor.openScheduling()) {
        button = new QPushButton(MaterialIcons::icon(u"calendar_month"_s, Theme::color(Theme::onBrand)),
                                 u"Click to schedule"_s);
    } else if (!doctor.acceptNewPatients()) {
        // Returns before the styling and click handling below, which need a real button; past this
        // branch the pointer is not null.
        return new BoxNoOp;
    } else {
        button = new QPushButton(MaterialIcons::icon(u"phone"_s, Theme::color(Theme::onBrand)),
                                 u"Call to schedule"_s);
    }
    // The colours are looked up inside the callback, so each run rebuilds the style sheet from the
    // current theme. The sheet removes the button's border, so the focus rule has to draw one to
    // show where keyboard focus is.
    ColorScheme::follow(button, [button] {
        button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                              " padding: 2px 8px; }"
                              "QPushButton:focus { border: 2px solid %3; }"
                              "QPushButton:pressed { background: %4; }"_s.arg(
                                  Theme::css(Theme::brandFill), Theme::css(Theme::onBrand),
                                  Theme::css(Theme::focusOnBlue), Theme::css(Theme::brandBluePressed)));
    });
    button->setCursor(Qt::PointingHandCursor);
    // "Click to schedule" opens the doctor's free appointments, which offer this number when there
    // are none; "Call to schedule" dials it, as a tap on that number in the contact block does;
    // without a number it only logs.
    const std::optional<Contact> phone = ClickableContactInfo::firstPhoneContact(
        parts.record().doctorContactInfo(), parts.record().locationContactInfo());
    if (doctor.openScheduling()) {
        // The request is filled now and captured by value, so a click does not go back to the
        // record. With no contact, or a contact without a number, the phone field is an empty
        // string.
        AppointmentsRequest request { RecordKind::doctor, parts.record().id(), doctor.wholeName(),
                                      phone ? phone->phoneNumber().value_or(QString()) : QString() };
        button->setAccessibleDescription(u"Shows the open appointments"_s);
        // May be null, in which case a click is logged and nothing is requested. The button is the
        // connection's context object, so the connection ends when the button is destroyed.
        PageRequests *pages = parts.context().pages;
        QObject::connect(button, &QPushButton::clicked, button, [pages, request, button] {
            clog().info(u"pressed"_s);
            if (pages)
                pages->requestAppointments(request, button);
        });
        return button;
    }
    // A screen reader says which number the button calls, as a sighted user reads it in the block.
    if (phone && phone->phoneNumber())
        button->setAccessibleDescription(u"Calls "_s
                                         + PhoneFormatter::formatPhoneNumber(*phone->phoneNumber()));
    // The handler keeps its own copy of the contact but only a plain pointer to the launcher, so
    // the launcher must live as long as the button can be clicked.
    UrlLauncher *launcher = parts.context().launcher;
    QObject::connect(button, &QPushButton::clicked, button, [button, phone, launcher] {
        clog().info(u"pressed"_s);
        if (phone)
            ClickableContact::activateContact(*phone, launcher, button);
    });
    return button;
}

// Each header gets data and switch already combined into one condition, while its section gets
// them as two arguments. The two must be given the same pair, or a header could stand without its
// box. The build lambdas capture this function's locals by reference, so they must not be called
// after it returns.
QList<QWidget *> doctorDetailSections(const DetailSectionParts &parts)
{
    const Doctor &doctor = parts.record().doctor();
    const DetailVisibilityToggles &toggles = parts.toggles();
    const SearchOptionsForType &options = parts.searchOptions().doctorOptions();
    const int specialtyCount = int(doctor.specialties().size());
    // The number in the header comes from the record, while the cards are made from
    // doctor.locations().
    const int locationCount = parts.record().doctorLocationCount();
    // The conditional avoids dereferencing an absent name, and the check below then ends the
    // build. A name record without a whole name is accepted and leaves the name empty in the
    // spoken labels.
    const QString nameRecord = doctor.name() ? doctor.name()->wholeName().value_or(QString()) : QString();
    if (!doctor.name())
        throw VozuriveError(u"The doctor has no name record"_s);

    // Each name serves both the header and the section, and the helpers above repeat some of them
    // as prefixes for inner boxes and items. Changing one means changing those strings too.
    const QString scheduling = u"body.doctor.scheduling"_s;
    const QString specialties = u"body.doctor.specialties"_s;
    const QString locations = u"body.doctor.locations"_s;
    const QString insurances = u"body.doctor.insurances"_s;
    const QString agesTreated = u"body.doctor.agesTreated"_s;
    const QString education = u"body.doctor.education"_s;

    // The scheduling, specialties, insurances and ages sections share one outline switch,
    // drawDoctorSpecialtiesBorder; education and locations have their own.
    const bool hasScheduling = doctor.offerScheduling();
    // Worked out once here because turning the ages into text needs the doctor options; the
    // section's lambda below then uses this list.
    const QStringList ages = doctor.hasAgesTreated() ? doctor.agesTreated(options) : QStringList();
    QList<QWidget *> children;
    children << parts.header(scheduling, hasScheduling && toggles.showDoctorScheduling(),
                             publishedDescription(options, u"scheduling"_s))
             << parts.section(scheduling, hasScheduling, toggles.showDoctorScheduling(), 7, 7,
                              toggles.drawDoctorSpecialtiesBorder(),
                              [&] { return schedulingSection(parts); });
    // One specialty is headed "Specialty" without a number, three are headed "3 specialties". The
    // spoken label stays in the plural and adds the doctor's name.
    children << parts.header(specialties, doctor.hasSpecialties() && toggles.showDoctorSpecialties(),
                             specialtyCount == 1 ? u"Specialty"_s
                                                 : QString::number(specialtyCount) + u" specialties"_s,
                             u"Specialties for "_s + nameRecord)
             << parts.section(specialties, doctor.hasSpecialties(), toggles.showDoctorSpecialties(), 2, 7,
                              toggles.drawDoctorSpecialtiesBorder(),
                              [&] { return specialtiesSection(parts); });
    // Two locations give "2 practicing locations" on screen and the doctor's name followed by ",
    // practices at 2 locations" for a screen reader.
    children << parts.header(locations, doctor.hasLocations() && toggles.showDoctorLocations(),
                             QString::number(locationCount) + u" practicing location"_s
                                 + plural(locationCount),
                             nameRecord + u", practices at "_s + QString::number(locationCount)
                                 + u" location"_s + plural(locationCount))
             << parts.section(locations, doctor.hasLocations(), toggles.showDoctorLocations(), 2, 7,
                              toggles.drawDoctorLocationsBorder(), [&] { return locationsSection(parts); });
    children << parts.header(insurances, doctor.hasInsurances() && toggles.showDoctorInsurances(),
                             publishedDescription(options, u"insurances"_s))
             << parts.section(insurances, doctor.hasInsurances(), toggles.showDoctorInsurances(), 2, 7,
                              toggles.drawDoctorSpecialtiesBorder(),
                              [&] { return new BulletList(doctor.insurances()); });
    // The options publish this header's text under "seesPatients", not under the section's own
    // name, so the two strings differ on purpose here.
    children << parts.header(agesTreated, doctor.hasAgesTreated() && toggles.showAgesTreated(),
                             publishedDescription(options, u"seesPatients"_s))
             << parts.section(agesTreated, doctor.hasAgesTreated(), toggles.showAgesTreated(), 2, 7,
                              toggles.drawDoctorSpecialtiesBorder(), [&] { return new BulletList(ages); });
    children << parts.header(education, doctor.hasEducation() && toggles.showDoctorEducation(),
                             publishedDescription(options, u"education"_s))
             << parts.section(education, doctor.hasEducation(), toggles.showDoctorEducation(), 2, 7,
                              toggles.drawDoctorEducationBorder(), [&] { return educationSection(parts); });
    return children;
}

} // namespace vozurive
