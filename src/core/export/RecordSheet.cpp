/*
 * Builds a printable sheet of one doctor or one location: a title, a subtitle, headed sections of
 * short lines and a footer. fromDoctor() and fromLocation() walk the record in the order of the
 * sheet, turn its values into lines with the helpers, and hand each group to add(), which bounds
 * the lines and drops empty groups. The helpers therefore return empty text for missing values
 * instead of reporting them. The print time must be set before setFooter(), which reads it.
 */
#include "core/export/RecordSheet.h"

#include "core/options/SearchOptions.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/util/PhoneFormatter.h"
#include "core/util/TextHelpers.h"

#include <QLocale>
#include <algorithm>
#include <utility>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Parts of one line that holds several values (a practicing location, a provider).
const QString partSeparator = u" · "_s;

// `one` is the complete text for a count of 1, with its own number if it wants one, while `many`
// gets the number put before it: 0 gives "0 ratings", 1 gives "1 rating".
QString countOf(qsizetype count, const QString &one, const QString &many)
{
    return count == 1 ? one : QString::number(count) + u' ' + many;
}

// The heading the detail screen takes from the options' description of `key`, or `fallback` when
// there are no options or they do not publish the key.
QString optionsHeading(const SearchOptionsForType *options, const QString &key, const QString &fallback)
{
    if (!options || !options->filterMapping().find(key))
        return fallback;
    const QString described =
        RecordSheet::boundedLine(options->fieldDescriptionOf(key), RecordSheet::maxTitleLength);
    return described.isEmpty() ? fallback : described;
}

// Joins the non-empty parts, each bounded.
QString joined(const QStringList &parts, const QString &separator)
{
    // Blank parts go together with their separator: an empty city and "CA" give "CA", not ", CA".
    QStringList kept;
    for (const QString &part : parts) {
        const QString bounded = RecordSheet::boundedLine(part);
        if (!bounded.isEmpty())
            kept.append(bounded);
    }
    return kept.join(separator);
}

// The address as the screen shows it (its one-line text); without one, its parts.
QString addressLine(const Address &address)
{
    const QString whole = RecordSheet::boundedLine(address.address().value_or(QString()));
    if (!whole.isEmpty())
        return whole;
    // Joined in steps because the separators differ: "Long Beach" and "CA" make "Long Beach, CA",
    // the ZIP code follows after a space, and the street lines go in front with commas.
    const QString cityState =
        joined({ address.city().value_or(QString()), address.stateCode().value_or(QString()) }, u", "_s);
    const QString place = joined({ cityState, address.zipCode().value_or(QString()) }, u" "_s);
    return joined(
        { address.addressLine1().value_or(QString()), address.addressLine2().value_or(QString()), place },
        u", "_s);
}

// "Label: number" in the number's display form, or "E-Mail: address", as the contact rows read.
QString contactLine(const Contact &contact)
{
    QString value;
    std::optional<QString> label;
    if (contact.type() == ContactType::phone) {
        value = PhoneFormatter::formatPhoneNumber(contact.phoneNumber().value_or(QString()));
        label = contact.numberType();
    } else {
        value = contact.emailAddress().value_or(QString());
        label = contact.emailType();
    }
    value = RecordSheet::boundedLine(value);
    // A label without a value makes no row; add() drops the empty text.
    if (value.isEmpty())
        return {};
    const QString shownLabel = RecordSheet::boundedLine(label.value_or(QString()));
    return shownLabel.isEmpty() ? value : shownLabel + u": "_s + value;
}

QStringList contactLines(const Contacts &contacts)
{
    QStringList lines;
    for (const Contact &contact : contacts.contactList())
        lines.append(contactLine(contact));
    return lines;
}

// "Directory information updated on …" under the contacts, as the detail screen shows it.
QStringList updatedLine(const SearchBase &record)
{
    const QString text = record.directoryUpdatedText();
    return text.isEmpty() ? QStringList() : QStringList { text };
}

// The first number of the contact list that is not a fax, with its label.
QString firstPhoneLine(const Contacts &contacts)
{
    for (const Contact &contact : contacts.contactList()) {
        if (contact.type() == ContactType::phone && !contact.isFax())
            return contactLine(contact);
    }
    return {};
}

QString milesText(double miles)
{
    return QString::number(miles, 'f', 1) + u" mi"_s;
}

// The rating line appears only with an average, and its count only above zero: 4.8 with 120
// ratings gives "Rating 4.8 of 5 (120 ratings)". The distance line is added in either case, so
// this section is never empty.
QStringList ratingAndDistance(const StarRating &rating, double distanceMiles, const SearchOrigin &origin)
{
    QStringList lines;
    if (const std::optional<double> average = rating.average()) {
        QString line = u"Rating "_s + QString::number(*average, 'f', 1) + u" of 5"_s;
        if (const std::optional<qint64> count = rating.count(); count && *count > 0)
            line += u" ("_s + countOf(*count, u"1 rating"_s, u"ratings"_s) + u')';
        lines.append(line);
    }
    lines.append(milesText(distanceMiles) + u" from "_s + RecordSheet::originName(origin));
    return lines;
}

// One specialty needs no number: 1 gives "Specialty", 3 gives "3 specialties".
QString specialtiesHeading(qsizetype count)
{
    return countOf(count, u"Specialty"_s, u"specialties"_s);
}

// The labels of the age groups the doctor sees: the options' descriptions of the flags, as the screen
// shows them, or fixed words for flags the options do not describe.
QStringList agesTreated(const Doctor &doctor, const SearchOptionsForType *options)
{
    static const QList<std::pair<QString, QString>> fallbacks = {
        { u"seesNewborns"_s, u"Newborns"_s }, { u"seesInfantsToddlers"_s, u"Infants and toddlers"_s },
        { u"seesChildren"_s, u"Children"_s }, { u"seesAdolescents"_s, u"Adolescents"_s },
        { u"seesAdults"_s, u"Adults"_s },     { u"seesGeriatrics"_s, u"Seniors"_s },
    };
    QStringList labels;
    for (const QString &flag : doctor.flags().agesTreatedNames()) {
        // A flag missing from the table keeps its own name, so an age group unknown here still
        // shows up.
        QString fallback = flag;
        for (const auto &[name, words] : fallbacks) {
            if (name == flag)
                fallback = words;
        }
        labels.append(optionsHeading(options, flag, fallback));
    }
    return labels;
}

QString educationLine(const DoctorEducation &education)
{
    QString line =
        joined({ education.educationType().value_or(QString()), education.schoolName().value_or(QString()) },
               u": "_s);
    // The year is added only when there is a type or a school to attach it to; a year alone makes
    // no line.
    if (!line.isEmpty() && education.yearGraduated())
        line += u" ("_s + QString::number(*education.yearGraduated()) + u')';
    return line;
}

QString practicingLocationLine(const DoctorLocation &location)
{
    // An entry with only a phone number or a distance names no place, so it gives no line.
    if (!location.hasLocationName() && !location.hasAddress())
        return {};
    QStringList parts { location.locationName(), addressLine(location.address()),
                        firstPhoneLine(Contacts(std::nullopt, location.contactInfo())) };
    if (location.distanceMiles())
        parts.append(milesText(*location.distanceMiles()));
    return joined(parts, partSeparator);
}

QString providerLine(const LocationProvider &provider)
{
    // A provider without a name is no card on the screen either.
    const QString name = RecordSheet::boundedLine(provider.name().wholeName().value_or(QString()));
    if (name.isEmpty())
        return {};
    // The specialties are joined first so that they form one part, as in "Name · Cardiology,
    // Pediatrics". Without specialties the separator goes as well.
    return joined({ name, joined(provider.specialties(), u", "_s) }, partSeparator);
}

QString firstNonEmpty(const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString bounded = RecordSheet::boundedLine(text, RecordSheet::maxTitleLength);
        if (!bounded.isEmpty())
            return bounded;
    }
    return {};
}

// Unicode's embedding, override and isolate marks. One left open in a record's text could change
// the display order of what follows it on the line.
bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

// Runs of white space and control characters become a single space, none is left at either end,
// and text over the limit is cut to fit with "…" as its last character. For example, "  A \n B "
// becomes "A B". Bounding a line again with the same limit leaves it unchanged, so the helpers and
// add() may both do it.
QString RecordSheet::boundedLine(const QString &text, qsizetype maxLength)
{
    // The cut below looks at the character before position maxLength - 1, so a limit under 2 would
    // index before the start.
    maxLength = std::max<qsizetype>(maxLength, 2);
    QString line;
    line.reserve(std::min(text.size(), maxLength + 1));
    // A space is only noted in the loop and written before the next visible character, which is
    // how trailing space disappears.
    bool pendingSpace = false;
    for (const QChar c : text) {
        // One character past the limit says that the text goes on.
        if (line.size() > maxLength)
            break;
        // Dropped without noting a space, so the letters on both sides stay together.
        if (isBidiControl(c.unicode()))
            continue;
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            pendingSpace = !line.isEmpty();
            continue;
        }
        if (pendingSpace) {
            line += u' ';
            pendingSpace = false;
        }
        line += c;
    }
    // With a limit of 10 and a text of 12 letters, the loop stops at 11, 9 are kept, and the
    // ellipsis makes 10.
    if (line.size() > maxLength) {
        qsizetype cut = maxLength - 1;
        // Cutting between the halves of a surrogate pair would leave a broken character, so the
        // whole pair goes and the line ends one unit shorter.
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line.truncate(cut);
        line += u'…';
    }
    return line;
}

QString RecordSheet::originName(const SearchOrigin &origin)
{
    const QString label = boundedLine(origin.label, SearchOrigin::maxLabelLength);
    if (!label.isEmpty())
        return label;
    if (origin.isDefault())
        return u"Long Beach, CA (default search location)"_s;
    return numberText(origin.latitude) + u", "_s + numberText(origin.longitude);
}

void RecordSheet::add(const QString &heading, const QStringList &lines)
{
    Section section { heading, {} };
    qsizetype kept = 0;
    for (const QString &line : lines) {
        const QString bounded = boundedLine(line);
        if (!bounded.isEmpty())
            ++kept;
        if (!bounded.isEmpty() && section.lines.size() < maxSectionLines)
            section.lines.append(bounded);
    }
    // A heading without lines is not kept, which lets callers pass missing data without a check.
    if (section.lines.isEmpty())
        return;
    // The last line says how many more there are rather than running on over pages.
    if (kept > maxSectionLines) {
        // The plus one is for the line this text replaces. Were the limit 10, 12 lines would give
        // 9 lines and "… and 3 more", which is why `kept` also counts lines past the limit.
        const qsizetype more = kept - maxSectionLines + 1;
        section.lines.last() = u"… and "_s + QString::number(more) + u" more"_s;
    }
    m_sections.append(section);
}

void RecordSheet::setFooter(const SearchOrigin &origin)
{
    QString footer = u"Printed"_s;
    // The locale is fixed so that the month name and AM or PM match the sheet's English text
    // whatever the system's language. An invalid time leaves the word "Printed" alone.
    if (m_printedAt.isValid())
        footer += u' '
            + QLocale(QLocale::English, QLocale::UnitedStates)
                  .toString(m_printedAt, u"MMMM d, yyyy h:mm AP"_s)
            + u' ' + m_printedAt.timeZoneAbbreviation();
    footer += partSeparator + u"Search location: "_s + originName(origin);
    // The default location's fixed name does not hold its coordinates. Another origin without a
    // label already shows them as its name.
    if (origin.isDefault())
        footer += u" at "_s + numberText(origin.latitude) + u", "_s + numberText(origin.longitude);
    m_footer = footer;
}

// The sections come out in the order of the add() calls. `options` may be null: it only supplies
// headings and labels, and each has a fallback.
RecordSheet RecordSheet::fromDoctor(const Doctor &doctor, const SearchOrigin &origin,
                                    const QDateTime &printedAt, const SearchOptions *options)
{
    const SearchOptionsForType *doctorOptions = options ? &options->doctorOptions() : nullptr;
    RecordSheet sheet;
    sheet.m_printedAt = printedAt;
    const QString id = boundedLine(doctor.providerId(), maxTitleLength);
    sheet.m_title = firstNonEmpty(
        { doctor.wholeName(), doctor.name() ? doctor.name()->wholeName().value_or(QString()) : QString() });
    // Without a usable name the ID stands in, as in "Doctor 12", or the bare word when the ID is
    // blank too.
    if (sheet.m_title.isEmpty())
        sheet.m_title = id.isEmpty() ? u"Doctor"_s : u"Doctor "_s + id;
    sheet.m_subtitle = id.isEmpty() ? u"Doctor"_s : u"Doctor"_s + partSeparator + id;

    if (const std::optional<Address> &address = doctor.address())
        sheet.add(u"Address"_s, { address->locationName().value_or(QString()), addressLine(*address) });
    sheet.add(u"Contact Information"_s, contactLines(doctor.contacts()) + updatedLine(doctor));
    sheet.add(u"Rating and Distance"_s, ratingAndDistance(doctor.rating(), doctor.distanceMiles(), origin));

    QStringList scheduling;
    // Online scheduling replaces the advice to call. A doctor who only accepts new patients gets
    // two lines, "Call to schedule" and "Accepts New Patients".
    if (doctor.openScheduling())
        scheduling.append(u"Schedule online"_s);
    else if (doctor.acceptNewPatients())
        scheduling.append(u"Call to schedule"_s);
    if (doctor.acceptNewPatients())
        scheduling.append(u"Accepts New Patients"_s);
    if (doctor.videoVisits())
        scheduling.append(u"Offers Video Visits"_s);
    if (doctor.soonestNewPatient())
        scheduling.append(u"Soonest Appointment: "_s + doctor.soonestPST());
    sheet.add(optionsHeading(doctorOptions, u"scheduling"_s, u"Scheduling"_s), scheduling);

    // The specialties share one line, which may be cut at the line limit; the count in the heading
    // still covers the full list.
    if (doctor.hasSpecialties())
        sheet.add(specialtiesHeading(doctor.specialties().size()), { joined(doctor.specialties(), u", "_s) });

    QStringList locations;
    // Blank entries are left out before the heading is made, so that its number matches the places
    // listed. It stays the full number when add() shortens the list.
    for (const DoctorLocation &location : doctor.locations()) {
        const QString line = practicingLocationLine(location);
        if (!line.isEmpty())
            locations.append(line);
    }
    sheet.add(countOf(locations.size(), u"1 practicing location"_s, u"practicing locations"_s), locations);

    sheet.add(optionsHeading(doctorOptions, u"insurances"_s, u"Insurances"_s), doctor.insurances());
    sheet.add(optionsHeading(doctorOptions, u"seesPatients"_s, u"Ages Treated"_s),
              agesTreated(doctor, doctorOptions));
    QStringList education;
    for (const DoctorEducation &entry : doctor.education())
        education.append(educationLine(entry));
    sheet.add(optionsHeading(doctorOptions, u"education"_s, u"Education"_s), education);

    sheet.setFooter(origin);
    return sheet;
}

// Works like fromDoctor(), with the location's own sections. The address is not optional here, so
// a blank one disappears through its empty line.
RecordSheet RecordSheet::fromLocation(const Location &location, const SearchOrigin &origin,
                                      const QDateTime &printedAt, const SearchOptions *options)
{
    const SearchOptionsForType *locationOptions = options ? &options->locationOptions() : nullptr;
    RecordSheet sheet;
    sheet.m_printedAt = printedAt;
    const QString id = boundedLine(location.locationId(), maxTitleLength);
    sheet.m_title = firstNonEmpty({ location.name(), location.address().locationName().value_or(QString()) });
    if (sheet.m_title.isEmpty())
        sheet.m_title = id.isEmpty() ? u"Location"_s : u"Location "_s + id;
    sheet.m_subtitle = id.isEmpty() ? u"Location"_s : u"Location"_s + partSeparator + id;

    sheet.add(u"Address"_s, { addressLine(location.address()) });
    sheet.add(u"Contact Information"_s, contactLines(location.contacts()) + updatedLine(location));
    sheet.add(u"Rating and Distance"_s,
              ratingAndDistance(location.rating(), location.distanceMiles(), origin));
    if (location.hasSpecialties())
        sheet.add(specialtiesHeading(location.specialties().size()),
                  { joined(location.specialties(), u", "_s) });

    QStringList hours;
    for (const LocationProviderLocationHours &entry : location.providerLocationHours()) {
        // As the screen: only hours with a description, which is what the entry says.
        const QString description = boundedLine(entry.description().value_or(QString()));
        if (entry.valid() && !description.isEmpty())
            hours.append(joined({ entry.serviceType(), description }, u": "_s));
    }
    sheet.add(u"Open Hours"_s, hours);
    if (!location.serviceNames().isEmpty())
        sheet.add(u"Services at this location"_s, { joined(location.serviceNames(), u", "_s) });
    sheet.add(optionsHeading(locationOptions, u"insurances"_s, u"Insurances"_s), location.insurances());

    QStringList providers;
    // Filtered first for the count in the heading, as with practicing locations: "1 Provider at
    // this location", "4 Providers at this location".
    for (const LocationProvider &provider : location.providers()) {
        const QString line = providerLine(provider);
        if (!line.isEmpty())
            providers.append(line);
    }
    sheet.add(countOf(providers.size(), u"1 Provider"_s, u"Providers"_s) + u" at this location"_s, providers);

    sheet.setFooter(origin);
    return sheet;
}

// Needs the exact heading, which may be the options' wording or hold a count. The pointer is null
// when no section matches and otherwise points into this sheet, so it must not outlive it.
const RecordSheet::Section *RecordSheet::section(const QString &heading) const
{
    for (const Section &section : m_sections) {
        if (section.heading == heading)
            return &section;
    }
    return nullptr;
}

QStringList RecordSheet::headings() const
{
    QStringList headings;
    for (const Section &section : m_sections)
        headings.append(section.heading);
    return headings;
}

// A blank line stands before each section and before the footer. Section lines were bounded by
// add(), so none of them breaks over two lines.
QString RecordSheet::plainText() const
{
    QString text = m_title + u'\n' + m_subtitle + u'\n';
    for (const Section &section : m_sections) {
        text += u'\n' + section.heading + u'\n';
        for (const QString &line : section.lines)
            text += line + u'\n';
    }
    text += u'\n' + m_footer + u'\n';
    return text;
}

} // namespace vozurive
