/*
 * Turns a doctor or a care location into one vCard 4.0, writes it to an open device and proposes a
 * file name for it. Each toVCard() fills a Card property by property through the add helpers; the
 * Card escapes, joins and folds the lines into UTF-8 bytes, and finish() closes it and hands the
 * bytes over. Missing or blank fields are left out, except that the display name falls back to a
 * fixed word. A set of numbers and mail addresses already written travels through the contact
 * helpers, so a repeated one appears once per card. The write() overloads build the whole card
 * before the device is touched.
 */
#include "core/export/VCardWriter.h"

#include "core/export/RecordLink.h"
#include "core/records/Contacts.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/util/TextHelpers.h"

#include <QIODevice>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-8 bytes, without the line break.
constexpr qsizetype maxLineOctets = 75;

// Characters a vCard value cannot hold (RFC 6350 allows tabs, visible and non-ASCII characters).
bool isDropped(char16_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f);
}

// A text value or one component of a structured value: backslash, comma, semicolon and new lines
// escaped; other control characters dropped.
QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u',':
            out += u"\\,"_s;
            break;
        case u';':
            out += u"\\;"_s;
            break;
        case u'\r':
            // A CR LF pair is one line break, so its LF is skipped here; otherwise the text would
            // gain an empty line.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u"\\n"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        default:
            // Surrogates lie outside the dropped ranges, so both halves of a character beyond the
            // basic plane are copied unchanged.
            if (!isDropped(c))
                out += QChar(c);
        }
    }
    return out;
}

// A parameter value, always quoted: new lines, quotes and carets written as RFC 6868 caret escapes.
QString quotedParameter(const QString &text)
{
    QString out = u"\""_s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The caret is doubled because it starts the other escapes: a literal "^n" in the text
        // becomes "^^n" and does not read back as a line break. Commas, semicolons and colons need
        // no escape inside the quotes.
        if (c == u'^')
            out += u"^^"_s;
        else if (c == u'"')
            out += u"^'"_s;
        else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u"^n"_s;
        } else if (!isDropped(c))
            out += QChar(c);
    }
    return out + u'"';
}

// The trimmed text, or an empty string when it is missing or blank, so callers need only one
// isEmpty() test for all three cases.
QString nonEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

// The logical lines of one card, folded into bytes as they are added.
class Card
{
public:
    explicit Card(const QString &kind)
    {
        // The format wants VERSION directly after BEGIN, so the constructor writes both before a
        // caller can add anything.
        addLine(u"BEGIN:VCARD"_s);
        addLine(u"VERSION:4.0"_s);
        addLine(u"PRODID:"_s + escapeText(QString::fromLatin1(VCardWriter::productId)));
        addLine(u"KIND:"_s + kind);
    }

    void addText(const QString &group, const QString &name, const QString &parameters, const QString &value)
    {
        addProperty(group, name, parameters, escapeText(value));
    }

    // A structured value (N, ADR): components separated by ';', the values of one component by ','.
    void addStructured(const QString &group, const QString &name, const QString &parameters,
                       const QList<QStringList> &components)
    {
        // Each value is escaped before the joins, so the separators added here stay bare while a
        // comma or semicolon inside a value is escaped. An empty component still contributes its
        // place between semicolons, which keeps the later ones in position.
        QStringList written;
        for (const QStringList &values : components) {
            QStringList escaped;
            for (const QString &value : values)
                escaped.append(escapeText(value));
            written.append(escaped.join(u','));
        }
        addProperty(group, name, parameters, written.join(u';'));
    }

    // A value written as it is: the caller makes sure it needs no escapes (a URI of numbers, a UID).
    void addProperty(const QString &group, const QString &name, const QString &parameters,
                     const QString &value)
    {
        // The group prefix ties lines together: group "loc2", name "TEL" and parameters
        // "TYPE=work,voice" give "loc2.TEL;TYPE=work,voice:" followed by the value.
        QString line = group.isEmpty() ? name : group + u'.' + name;
        if (!parameters.isEmpty())
            line += u';' + parameters;
        addLine(line + u':' + value);
    }

    // Closes the card and moves the bytes out, leaving the buffer empty; it is meant to be the
    // last call on a card.
    QByteArray finish()
    {
        addLine(u"END:VCARD"_s);
        return std::exchange(m_bytes, {});
    }

private:
    // Folds at 75 octets, never inside a UTF-8 sequence; each continuation line starts with a space.
    void addLine(const QString &line)
    {
        // Folding works on the encoded bytes because the limit is in octets, not characters. A
        // line of 200 ASCII characters becomes pieces of 75, 74 and 51.
        const QByteArray utf8 = line.toUtf8();
        qsizetype pos = 0;
        qsizetype limit = maxLineOctets;
        while (utf8.size() - pos > limit) {
            qsizetype cut = pos + limit;
            // Bytes of the form 10xxxxxx continue a character, so the cut moves back to that
            // character's first byte. The loop condition guarantees that a byte exists at the cut.
            while (cut > pos && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
                --cut;
            m_bytes += utf8.mid(pos, cut - pos);
            m_bytes += "\r\n ";
            pos = cut;
            // The leading space of a continuation line counts towards its 75 octets, leaving 74
            // for content.
            limit = maxLineOctets - 1;
        }
        m_bytes += utf8.mid(pos);
        m_bytes += "\r\n";
    }

    QByteArray m_bytes;
};

// The record's UID when its ID is a plain ID; nothing else goes into it.
void addUid(Card &card, RecordKind kind, const QString &id)
{
    // The link is built only as a check of the ID. An ID that passes holds just letters, digits,
    // '-', '_' and '.', which is why it can go in unescaped; with any other ID the card has no
    // UID.
    if (RecordLink::make(kind, id))
        card.addProperty({}, u"UID"_s, {}, u"urn:vozurive:"_s + toString(kind) + u':' + id);
}

void addAddress(Card &card, const QString &group, const Address &address)
{
    const QString line1 = nonEmpty(address.addressLine1());
    const QString line2 = nonEmpty(address.addressLine2());
    const QString city = nonEmpty(address.city());
    const QString region = nonEmpty(address.stateCode());
    const QString postalCode = nonEmpty(address.zipCode());
    const QString whole = nonEmpty(address.address());
    // The one-line address goes in as the label. Without a first line, the street is what comes
    // before the city in it, or all of it when nothing else is known.
    QString street = line1;
    if (street.isEmpty() && !whole.isEmpty()) {
        if (city.isEmpty() && region.isEmpty() && postalCode.isEmpty()) {
            street = whole;
        } else if (!city.isEmpty()) {
            // With city "Oakland", "12 Main St, Oakland, CA 94601" yields the street "12 Main St".
            // A match at position 0 is not used, since nothing would stand before it. If the city
            // is not found, the street stays empty and the full text survives in the label.
            const qsizetype at = whole.indexOf(u", "_s + city, 0, Qt::CaseInsensitive);
            if (at > 0)
                street = whole.left(at).trimmed();
        }
    }
    // Nothing is lost by returning here: a one-line address without any parts has already become
    // the street, so this point means that it is empty too.
    if (street.isEmpty() && line2.isEmpty() && city.isEmpty() && region.isEmpty() && postalCode.isEmpty())
        return;
    QString parameters = u"TYPE=work"_s;
    if (!whole.isEmpty())
        parameters += u";LABEL="_s + quotedParameter(whole);
    const auto one = [](const QString &value) {
        return value.isEmpty() ? QStringList() : QStringList(value);
    };
    // ADR has seven fixed places: post office box, extended address, street, city, region, postal
    // code, country. The first and last stay empty, as in ";;12 Main St;Oakland;CA;94601;".
    card.addStructured(group, u"ADR"_s, parameters,
                       { {}, one(line2), one(street), one(city), one(region), one(postalCode), {} });
}

// Adds the numbers and the address not yet on the card.
void addContacts(Card &card, const QString &group, const Contacts &contacts, QSet<QString> &written)
{
    // The "tel:" and "email:" prefixes keep the two kinds apart in one set. Numbers are compared
    // as trimmed text, so the same number in two notations is written twice. The fax flag wins
    // over the number's label, and a label other than mobile or cell counts as voice.
    for (const Contact &contact : contacts.contactList()) {
        if (contact.type() == ContactType::phone) {
            const QString number = nonEmpty(contact.phoneNumber());
            if (number.isEmpty() || written.contains(u"tel:"_s + number))
                continue;
            written.insert(u"tel:"_s + number);
            const QString label = nonEmpty(contact.numberType()).toLower();
            const QString type = contact.isFax()               ? u"work,fax"_s
                : (label == u"mobile"_s || label == u"cell"_s) ? u"work,cell"_s
                                                               : u"work,voice"_s;
            card.addText(group, u"TEL"_s, u"TYPE="_s + type, number);
        } else {
            const QString address = nonEmpty(contact.emailAddress());
            if (address.isEmpty() || written.contains(u"email:"_s + address))
                continue;
            written.insert(u"email:"_s + address);
            card.addText(group, u"EMAIL"_s, u"TYPE=work"_s, address);
        }
    }
}

void addGeo(Card &card, const QString &group, const std::optional<LocationCoordinates> &coordinates,
            const std::optional<MongoGeoLocation> &geoLocation)
{
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Both values come from the same source: a half-filled pair is passed over for the GeoJSON
    // point rather than completed from it.
    if (coordinates && coordinates->latitude() && coordinates->longitude()) {
        latitude = coordinates->latitude();
        longitude = coordinates->longitude();
    } else if (geoLocation && geoLocation->coordinates().size() == 2) {
        // A GeoJSON point: longitude first.
        longitude = geoLocation->coordinates().at(0);
        latitude = geoLocation->coordinates().at(1);
    }
    // The finiteness test is needed besides the ranges, because a NaN compares false with any
    // limit and would pass them.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude)
        || std::abs(*latitude) > 90.0 || std::abs(*longitude) > 180.0)
        return;
    card.addProperty(group, u"GEO"_s, {}, u"geo:"_s + numberText(*latitude) + u',' + numberText(*longitude));
}

// Prefers the ready-made whole name, then composes one: "Ana", "Reyes" and credentials "MD" give
// "Ana Reyes, MD". The result is empty when nothing is known, and each caller supplies its own
// fallback.
QString doctorName(const Doctor &doctor)
{
    if (const QString whole = doctor.wholeName().trimmed(); !whole.isEmpty())
        return whole;
    if (doctor.name()) {
        const DoctorName &name = *doctor.name();
        QStringList parts;
        for (const auto &part : { name.firstName(), name.middleName(), name.lastName(), name.suffix() })
            if (!nonEmpty(part).isEmpty())
                parts.append(nonEmpty(part));
        QString composed = parts.join(u' ');
        if (const QString credentials = nonEmpty(name.credentialsAbbr()); !credentials.isEmpty())
            composed = composed.isEmpty() ? credentials : composed + u", "_s + credentials;
        if (!composed.isEmpty())
            return composed;
    }
    return QString();
}

QString locationName(const Location &location)
{
    if (const QString name = location.name().trimmed(); !name.isEmpty())
        return name;
    return nonEmpty(location.address().locationName());
}

} // namespace

QByteArray VCardWriter::toVCard(const Doctor &doctor)
{
    Card card(u"individual"_s);
    addUid(card, RecordKind::doctor, doctor.providerId());
    const QString name = doctorName(doctor);
    // The format requires FN, so it is written even when no name is known.
    card.addText({}, u"FN"_s, {}, name.isEmpty() ? u"Doctor"_s : name);

    if (doctor.name()) {
        const DoctorName &parts = *doctor.name();
        const auto one = [](const std::optional<QString> &value) {
            return nonEmpty(value).isEmpty() ? QStringList() : QStringList(nonEmpty(value));
        };
        // N holds last name, first name, middle name, prefixes and suffixes in this order. The
        // suffix and the credentials share the last place as two values, as in
        // "Reyes;Ana;;;Jr.,MD".
        const QStringList suffixes = one(parts.suffix()) + one(parts.credentialsAbbr());
        const QList<QStringList> components = {
            one(parts.lastName()), one(parts.firstName()), one(parts.middleName()), {}, suffixes
        };
        const bool any = std::any_of(components.begin(), components.end(),
                                     [](const QStringList &values) { return !values.isEmpty(); });
        if (any)
            card.addStructured({}, u"N"_s, {}, components);
    }
    if (doctor.hasSpecialties())
        card.addText({}, u"TITLE"_s, {}, doctor.specialties().join(u", "_s));

    // Shared by all calls below. The doctor's own contacts come first, so a number repeated at a
    // location stays ungrouped, and one shared by two locations appears only with the first.
    QSet<QString> written;
    addContacts(card, {}, Contacts(doctor.contactInfo(), std::nullopt), written);
    for (qsizetype i = 0; i < doctor.locations().size(); ++i) {
        const DoctorLocation &location = doctor.locations().at(i);
        // Numbered by position from 1, so the organization, address, contacts and position of one
        // location carry the same group.
        const QString group = u"loc"_s + QString::number(i + 1);
        if (const QString organization = location.locationName().trimmed(); !organization.isEmpty())
            card.addStructured(group, u"ORG"_s, {}, { { organization } });
        addAddress(card, group, location.address());
        addContacts(card, group, Contacts(std::nullopt, location.contactInfo()), written);
        addGeo(card, group, location.coordinates(), location.geoLocation());
    }
    return card.finish();
}

QByteArray VCardWriter::toVCard(const Location &location)
{
    Card card(u"org"_s);
    addUid(card, RecordKind::location, location.locationId());
    const QString name = locationName(location);
    card.addText({}, u"FN"_s, {}, name.isEmpty() ? u"Care location"_s : name);
    if (!name.isEmpty())
        card.addStructured({}, u"ORG"_s, {}, { { name } });
    addAddress(card, {}, location.address());
    addGeo(card, {}, location.coordinates(), location.geoLocation());
    QSet<QString> written;
    addContacts(card, {}, location.contacts(), written);

    QStringList hours;
    // The description is dereferenced only for entries that valid() accepts. The entries form one
    // NOTE, whose line breaks are escaped by addText().
    for (const LocationProviderLocationHours &entry : location.providerLocationHours())
        if (entry.valid())
            hours.append(entry.serviceType() + u": "_s + entry.description()->trimmed());
    if (!hours.isEmpty())
        card.addText({}, u"NOTE"_s, {}, hours.join(u'\n'));
    return card.finish();
}

bool VCardWriter::write(const Doctor &doctor, QIODevice *device)
{
    return writeBytes(toVCard(doctor), device);
}

bool VCardWriter::write(const Location &location, QIODevice *device)
{
    return writeBytes(toVCard(location), device);
}

// Clears the previous error, then writes until every byte is taken. On failure it returns false
// with a message, and bytes already accepted stay on the device.
bool VCardWriter::writeBytes(const QByteArray &bytes, QIODevice *device)
{
    m_error.clear();
    if (!device) {
        m_error = u"There is no device to write the vCard to."_s;
        return false;
    }
    if (!device->isOpen() || !device->isWritable()) {
        m_error = u"The device is not open for writing."_s;
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 count = device->write(bytes.constData() + done, bytes.size() - done);
        // A device may take only part of the data, so the loop goes on from there. A count of zero
        // is treated as a failure too, since retrying could loop forever.
        if (count <= 0) {
            const QString reason = device->errorString();
            m_error = u"Writing the vCard failed"_s + (reason.isEmpty() ? u"."_s : u": "_s + reason);
            return false;
        }
        done += count;
    }
    return true;
}

QString VCardWriter::suggestedFileName(const Doctor &doctor)
{
    return safeFileName(doctorName(doctor), u"doctor"_s);
}

QString VCardWriter::suggestedFileName(const Location &location)
{
    return safeFileName(locationName(location), u"location"_s);
}

QString VCardWriter::safeFileName(const QString &name, const QString &fallback)
{
    static const QString refused = u"/\\:*?\"<>|"_s;
    QString cleaned;
    for (const QChar c : name) {
        // Tested before the control category, because tabs and line breaks belong to both: they
        // become spaces and keep words apart instead of vanishing.
        if (c.isSpace())
            cleaned += u' ';
        else if (refused.contains(c))
            cleaned += u'-';
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            cleaned += c;
    }
    cleaned = cleaned.simplified();

    // At most maxFileNameBytes of UTF-8, cut between characters.
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < cleaned.size()) {
        // A surrogate pair is measured and kept as one unit, so the cut cannot leave half a
        // character. The limit covers the name without ".vcf".
        const qsizetype width = cleaned.at(end).isHighSurrogate() && end + 1 < cleaned.size() ? 2 : 1;
        const qsizetype size = cleaned.mid(end, width).toUtf8().size();
        if (bytes + size > maxFileNameBytes)
            break;
        bytes += size;
        end += width;
    }
    cleaned.truncate(end);

    // Trimming follows the cut, which may itself expose a dot or space at the end. Leading dots
    // would hide the file on Unix and a leading hyphen can look like an option; "../Dr. A:B." ends
    // as "Dr. A-B.vcf".
    qsizetype first = 0;
    while (first < cleaned.size()
           && (cleaned.at(first) == u'.' || cleaned.at(first) == u'-' || cleaned.at(first) == u' '))
        ++first;
    qsizetype last = cleaned.size();
    while (last > first && (cleaned.at(last - 1) == u'.' || cleaned.at(last - 1) == u' '))
        --last;
    cleaned = cleaned.mid(first, last - first);
    return (cleaned.isEmpty() ? fallback : cleaned) + u".vcf"_s;
}

} // namespace vozurive
