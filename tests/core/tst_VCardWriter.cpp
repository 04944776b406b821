/*
 * Tests the vCard export by reading the written bytes back. JSON fixtures, often with single
 * values replaced, are turned into Doctor and Location records, VCardWriter writes them, and
 * VCardReader takes the bytes apart so that the tests compare decoded properties instead of raw
 * text. Other tests cover writing to a device, with its error messages, and the file names
 * suggested for a card. The helpers in the unnamed namespace build the records and a device that
 * fails on purpose.
 */
#include "RecordFixtures.h"
#include "core/export/VCardWriter.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "support/ParsedJson.h"

#include <QBuffer>
#include <QMap>
#include <QtTest>

using namespace vozurive;
using namespace Qt::StringLiterals;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

namespace {

// A small vCard reader that takes the written bytes apart the way a contacts application would, and
// checks the line rules on the way: CRLF ends, at most 75 octets a line, no UTF-8 sequence split by a
// fold, only known escapes.
class VCardReader
{
public:
    // One logical line after unfolding. The value keeps its escapes because it must be split at
    // unescaped separators before it is decoded; decoding first would make an escaped comma look
    // like a separator.
    struct Property
    {
        // The part before the dot, such as loc1 in loc1.TEL, which ties the properties of one
        // location together. It is empty for a property without a group.
        QString group;
        QString name;
        QMap<QString, QStringList> parameters; // upper-case name → values, caret escapes decoded
        QString value; // as written, still escaped
    };

    // A fault does not throw. It is kept in error(), and properties() may then be empty or cut
    // short, so check error() before looking at the content.
    explicit VCardReader(const QByteArray &bytes) { read(bytes); }

    // Checks the line rules and takes the card apart; stops at the first fault, kept in error().
    void read(const QByteArray &bytes)
    {
        if (!bytes.endsWith("\r\n"))
            return fail(u"the card does not end with CRLF"_s);
        // Every LF is preceded by CR and no CR stands alone.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The index test comes first so that an LF at the very start is reported without
            // reading before the array.
            if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
                return fail(u"a bare LF at byte %1"_s.arg(i));
            if (bytes.at(i) == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n'))
                return fail(u"a bare CR at byte %1"_s.arg(i));
        }
        QList<QByteArray> logical;
        // The final CRLF is cut off first, otherwise the split would add an empty line at the end.
        // Splitting at CR leaves the LF at the front of every line but the first, and the next
        // statement takes it off. The loop above has already made sure that CR and LF come only in
        // pairs.
        for (const QByteArray &line : bytes.chopped(2).split('\r')) {
            const QByteArray physical = line.startsWith('\n') ? line.mid(1) : line;
            // The count leaves out the line end but includes the blank that opens a continuation
            // line.
            if (physical.size() > 75)
                return fail(u"a line of %1 octets"_s.arg(physical.size()));
            // Each physical line must be valid UTF-8 by itself. If a fold cut a character in two,
            // decoding would put replacement characters in its place. A genuine U+FFFD in the text
            // is refused as well, so test texts must not contain one.
            const QString text = QString::fromUtf8(physical);
            if (text.contains(QChar::ReplacementCharacter) || text.toUtf8() != physical)
                return fail(
                    u"a line that is not whole UTF-8: %1"_s.arg(QString::fromLatin1(physical.toHex())));
            // Only the first blank belongs to the fold. A second one is part of the text and
            // stays. A tab is not accepted as the start of a continuation line.
            if (physical.startsWith(' ')) {
                if (logical.isEmpty())
                    return fail(u"the card starts with a continuation line"_s);
                logical.last() += physical.mid(1);
            } else {
                logical.append(physical);
            }
        }
        for (const QByteArray &line : logical)
            if (!readProperty(QString::fromUtf8(line)))
                return;
        // The size is checked first because first() and last() need a non-empty list, and one line
        // cannot be both BEGIN and END.
        if (m_properties.size() < 2 || m_properties.first().name != u"BEGIN"_s
            || m_properties.last().name != u"END"_s)
            return fail(u"the card is not enclosed in BEGIN and END"_s);
    }

    const QString &error() const { return m_error; }
    const QList<Property> &properties() const { return m_properties; }

    QList<Property> all(const QString &name, const QString &group = {}) const
    {
        QList<Property> found;
        // Both comparisons are exact. Names are stored in upper case, so ask for "TEL" and not
        // "tel"; groups are kept as written. Without a group argument only ungrouped properties
        // match, so a loc1.TEL is not found by all("TEL").
        for (const Property &property : m_properties)
            if (property.name == name && property.group == group)
                found.append(property);
        return found;
    }

    // Gives nothing when the property is missing, and also when it occurs more than once, so a
    // duplicate cannot pass as a good value.
    std::optional<QString> text(const QString &name, const QString &group = {}) const
    {
        const QList<Property> found = all(name, group);
        // A single text: an unescaped comma or semicolon would split it into several values.
        if (found.size() != 1 || splitEscaped(found.first().value, u',').size() != 1
            || splitEscaped(found.first().value, u';').size() != 1)
            return std::nullopt;
        return unescape(found.first().value);
    }

    // A URI value (GEO, UID), which is not escaped.
    std::optional<QString> uri(const QString &name, const QString &group = {}) const
    {
        const QList<Property> found = all(name, group);
        if (found.size() != 1)
            return std::nullopt;
        return found.first().value;
    }

    // The values of one component of a structured value (split at unescaped commas), each unescaped.
    QStringList values(const QString &name, qsizetype component, const QString &group = {}) const
    {
        // The value is split at semicolons first, then the chosen component at commas, and only
        // then decoded. A component written as a\,b,c gives the two values "a,b" and "c". An empty
        // component gives one empty string, while a missing one gives an empty list.
        const QList<Property> found = all(name, group);
        if (found.size() != 1)
            return {};
        const QStringList components = splitEscaped(found.first().value, u';');
        if (component >= components.size())
            return {};
        QStringList values;
        for (const QString &value : splitEscaped(components.at(component), u','))
            values.append(unescape(value));
        return values;
    }

    // The components of a structured value, each unescaped (the values of one component stay joined).
    QStringList components(const QString &name, const QString &group = {}) const
    {
        const QList<Property> found = all(name, group);
        if (found.size() != 1)
            return {};
        QStringList parts;
        for (const QString &part : splitEscaped(found.first().value, u';'))
            parts.append(unescape(part));
        return parts;
    }

    // One line per property after the header, for comparing a whole card: group.NAME;TYPE=value, with
    // the components of a structured value separated by '|'.
    QStringList summary() const
    {
        // Properties stay in card order, so a comparison checks the order too. Of the parameters
        // only TYPE is shown; LABEL has to be checked separately. Escapes are decoded here, so an
        // escaped comma and a separating one look alike in the result.
        QStringList lines;
        for (const Property &property : m_properties) {
            QString line = property.group.isEmpty() ? property.name : property.group + u'.' + property.name;
            if (property.parameters.contains(u"TYPE"_s))
                line += u";"_s + property.parameters.value(u"TYPE"_s).join(u',');
            QStringList parts;
            for (const QString &part : splitEscaped(property.value, u';'))
                parts.append(unescape(part));
            lines.append(line + u'=' + parts.join(u'|'));
        }
        return lines;
    }

    static QStringList splitEscaped(const QString &value, QChar separator)
    {
        // Starts with one empty part, so an empty value gives one empty string and last() is valid
        // from the beginning.
        QStringList parts(QString {});
        for (qsizetype i = 0; i < value.size(); ++i) {
            // A backslash and the character after it are copied as a pair, so an escaped separator
            // does not split and an escaped backslash does not protect what follows it. A lone
            // backslash at the end is copied like any other character.
            if (value.at(i) == u'\\' && i + 1 < value.size()) {
                parts.last() += value.mid(i, 2);
                ++i;
            } else if (value.at(i) == separator) {
                parts.append(QString());
            } else {
                parts.last() += value.at(i);
            }
        }
        return parts;
    }

    QString unescape(const QString &value) const
    {
        QString out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value.at(i) != u'\\') {
                out += value.at(i);
                continue;
            }
            // A backslash at the very end has no partner. The null character used in its place
            // matches no known escape, so it is recorded as unknown.
            const QChar next = i + 1 < value.size() ? value.at(i + 1) : QChar();
            if (next == u'n' || next == u'N')
                out += u'\n';
            else if (next == u'\\' || next == u',' || next == u';')
                out += next;
            else
                m_unknownEscapes = true;
            // Steps over the second character of the pair. For an unknown escape neither character
            // reaches the result.
            ++i;
        }
        return out;
    }

    bool hadUnknownEscapes() const { return m_unknownEscapes; }

private:
    void fail(const QString &why) { m_error = why; }

    bool readProperty(const QString &line)
    {
        // The name and parameters end at the first colon outside a quoted parameter value.
        qsizetype colon = -1;
        // Quotes only switch this flag; the caret form of a quote contains no quote character, so
        // it cannot end the quoted part early. In LABEL="a:b":x the first colon is skipped and the
        // value is x.
        bool quoted = false;
        for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
            if (line.at(i) == u'"')
                quoted = !quoted;
            else if (line.at(i) == u':' && !quoted)
                colon = i;
        }
        if (colon < 0) {
            fail(u"a line without a value: "_s + line);
            return false;
        }
        Property property;
        property.value = line.mid(colon + 1);
        QStringList head;
        QString piece;
        quoted = false;
        // The same quote rule applies to semicolons. The quotes are kept in the piece because the
        // parameter loop below uses them to recognise a quoted value.
        for (const QChar c : line.left(colon)) {
            if (c == u'"')
                quoted = !quoted;
            if (c == u';' && !quoted) {
                head.append(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        head.append(piece);
        // The first piece is the name, with or without a group; what remains in the list are the
        // parameters.
        const QString name = head.takeFirst();
        const qsizetype dot = name.indexOf(u'.');
        property.group = dot < 0 ? QString() : name.left(dot);
        // Without a dot the index is -1, so mid(0) takes the whole name.
        property.name = name.mid(dot + 1).toUpper();
        for (const QString &parameter : std::as_const(head)) {
            const qsizetype equals = parameter.indexOf(u'=');
            if (equals < 0) {
                fail(u"a parameter without a value: "_s + parameter);
                return false;
            }
            QString value = parameter.mid(equals + 1);
            QStringList values;
            // A quoted value is a single value even if it contains commas, as an address label
            // does. An unquoted one is a list: TYPE=work,voice gives "work" and "voice". The size
            // test keeps a lone quote character from counting as both the opening and the closing
            // one.
            if (value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2)
                values.append(decodeCarets(value.mid(1, value.size() - 2)));
            else
                values = value.split(u',');
            // Values are appended, so a parameter given twice, as in TYPE=work;TYPE=voice, ends up
            // like TYPE=work,voice.
            property.parameters[parameter.left(equals).toUpper()] += values;
        }
        m_properties.append(property);
        return true;
    }

    // Parameter values use caret escapes where property values use backslashes. ^n is a line break
    // and ^' a double quote; any other pair gives its second character, which turns ^^ into one
    // caret. A caret at the end stays as it is.
    static QString decodeCarets(const QString &value)
    {
        QString out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value.at(i) == u'^' && i + 1 < value.size()) {
                const QChar next = value.at(++i);
                out += next == u'n' ? QChar(u'\n') : next == u'\'' ? QChar(u'"') : next;
            } else {
                out += value.at(i);
            }
        }
        return out;
    }

    QList<Property> m_properties;
    QString m_error;
    // Mutable because unescape() is called from const accessors and records there what it meets.
    mutable bool m_unknownEscapes = false;
};

// A device that is open for writing but refuses every byte, as a full disk does.
class RefusingDevice : public QIODevice
{
public:
    RefusingDevice()
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // Set after open(), because opening a QIODevice clears its error string. The
        // deviceErrors() test expects this text at the end of the writer's message.
        setErrorString(u"No space left on device"_s);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A result of -1 is how a QIODevice reports a failed write.
    qint64 writeData(const char *, qint64) override { return -1; }
};

Doctor detailDoctor(const Json &detail)
{
    return Doctor::fromDetailJson(test::parsed(detail));
}

Location detailLocation(const Json &detail)
{
    return Location::fromDetailJson(test::parsed(detail));
}

// Returns a new copy each time, so a test can change its record without affecting the others.
Json doctorJson()
{
    return recordFixture(u"doctor-detail.json"_s)["detail"];
}

Json locationJson()
{
    return recordFixture(u"location-detail.json"_s)["detail"];
}

// Turns plain text into a JSON string literal with quotes and escapes, the form in which
// withValue() is given its values here. The text a"b becomes "a\"b". Without this step, quotes,
// backslashes and control characters in the test texts would break the JSON.
QString jsonText(const QString &text)
{
    return QString::fromStdString(Json(text.toStdString()).dump());
}

} // namespace

class tst_VCardWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesDoctorCard()
    {
        const VCardReader card(VCardWriter::toVCard(detailDoctor(doctorJson())));
        QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
        QVERIFY(!card.hadUnknownEscapes());
        // The whole card is compared, so an extra, missing or moved property fails the test.
        // Properties of a location carry its group, loc1 or loc2, which keeps each address, number
        // and position with the right place.
        QCOMPARE(card.summary(),
                 QStringList({
                     u"BEGIN=VCARD"_s,
                     u"VERSION=4.0"_s,
                     u"PRODID=-//Vozurive//Vozurive//EN"_s,
                     u"KIND=individual"_s,
                     u"UID=urn:vozurive:doctor:P-1001"_s,
                     u"FN=Dana Q. Whitfield, MD"_s,
                     u"N=Whitfield|Dana|Q.||Jr.,MD"_s,
                     u"TITLE=Cardiology, Family Medicine, Pediatric Cardiology"_s,
                     u"TEL;work,voice=562-555-0100"_s,
                     u"TEL;work,cell=562-555-0101"_s,
                     u"loc1.ORG=Harbor Heart Clinic"_s,
                     u"loc1.ADR;work=||100 Ocean Blvd|Long Beach|CA|90802|"_s,
                     // The location's primary number is the doctor's, already on the card.
                     u"loc1.TEL;work,voice=562-555-0200"_s,
                     u"loc1.TEL;work,voice=562-555-0201"_s,
                     u"loc1.TEL;work,fax=562-555-0203"_s,
                     u"loc1.EMAIL;work=harbor@example.org"_s,
                     u"loc1.GEO=geo:33.77,-118.19"_s,
                     u"loc2.GEO=geo:33.8,-118.2"_s,
                     u"END=VCARD"_s,
                 }));
        // The street is taken from the one-line address, which is also the label.
        QCOMPARE(card.all(u"ADR"_s, u"loc1"_s).first().parameters.value(u"LABEL"_s),
                 QStringList(u"100 Ocean Blvd, Long Beach, CA 90802"_s));
    }

    void writesLocationCard()
    {
        const VCardReader card(VCardWriter::toVCard(detailLocation(locationJson())));
        QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
        // A location's own card uses no groups, since everything on it belongs to the same place.
        // All opening hours share one NOTE, with one line for each service.
        QCOMPARE(card.summary(),
                 QStringList({
                     u"BEGIN=VCARD"_s,
                     u"VERSION=4.0"_s,
                     u"PRODID=-//Vozurive//Vozurive//EN"_s,
                     u"KIND=org"_s,
                     u"UID=urn:vozurive:location:L-77"_s,
                     u"FN=Harbor Heart Clinic - Long Beach"_s,
                     u"ORG=Harbor Heart Clinic - Long Beach"_s,
                     u"ADR;work=||100 Ocean Blvd|Long Beach|CA|90802|"_s,
                     u"GEO=geo:33.77,-118.19"_s,
                     u"TEL;work,voice=562-555-0100"_s,
                     u"TEL;work,voice=562-555-0200"_s,
                     u"TEL;work,voice=562-555-0201"_s,
                     u"TEL;work,fax=562-555-0203"_s,
                     u"EMAIL;work=harbor@example.org"_s,
                     // The entry with an empty description is not an opening time.
                     u"NOTE=Urgent Care: Daily 8-8\nHours: Mon-Fri 8-5"_s,
                     u"END=VCARD"_s,
                 }));
    }

    void textRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // For texts that must come back unchanged. Rows where the writer is expected to alter the
        // text give both columns themselves.
        const auto same = [](const char *name, const QString &text) { QTest::newRow(name) << text << text; };
        same("plain", u"Dana Whitfield"_s);
        same("comma semicolon backslash", u"Núñez, José; \"Pepe\" \\ MD"_s);
        // The text already contains a backslash followed by n, a comma or a semicolon. These must
        // come back as two characters each, which works only if the backslash itself is escaped.
        same("escape look-alikes", u"C:\\new\\table \\n \\, \\;"_s);
        same("new line", u"Harbor\nHeart"_s);
        same("non-ASCII", u"José Núñez"_s);
        // Aimed at the LABEL parameter, where a caret and a double quote need the caret escapes.
        same("caret and quotes", u"Dr. ^Caret^ O'Neil \"The Heart\""_s);
        // 300 octets cannot fit on one line of 75, so the value has to be folded several times.
        same("long ASCII", QString(300, u'x'));
        // CRLF and a lone CR both become one line break, and the other control characters, NUL
        // included, are dropped.
        QTest::newRow("CRLF and control characters")
            << u"Line one\r\nLine two\rthree\u0007\u0000!"_s << u"Line one\nLine two\nthree!"_s;
        // Runs of 2-, 3- and 4-byte characters after 0 to 3 ASCII letters, so that a fold falls on
        // every position inside a character.
        for (const QString &wide : { u"é"_s, u"€"_s, u"😀"_s }) {
            // Four offsets are enough because a UTF-8 character has at most four bytes. With 60
            // repeats even the 2-byte run takes 120 octets, so each text is folded at least once.
            for (int pad = 0; pad < 4; ++pad) {
                const QString text = QString(pad, u'a') + wide.repeated(60);
                QTest::addRow("%d-byte characters after %d letters", int(wide.toUtf8().size()), pad)
                    << text << text;
            }
        }
    }

    void textRoundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString value = jsonText(text);

        Json doctor = doctorJson();
        // The same text goes into five fields, so that one card carries it as a plain text, inside
        // structured values and as a parameter, each with its own escaping needs.
        for (const char *pointer : { "/name/whole_name", "/name/last_name", "/locations/0/address/name",
                                     "/locations/0/address/address_line1", "/locations/0/address/address" })
            doctor = withValue(doctor, QString::fromLatin1(pointer), value);
        const VCardReader doctorCard(VCardWriter::toVCard(detailDoctor(doctor)));
        QVERIFY2(doctorCard.error().isEmpty(), qPrintable(doctorCard.error()));
        QVERIFY(!doctorCard.hadUnknownEscapes());
        QCOMPARE(doctorCard.text(u"FN"_s), expected);
        // A one-element list shows that no comma was left unescaped, since that would split the
        // name into two values. The count of five below does the same for semicolons, which would
        // add components.
        QCOMPARE(doctorCard.values(u"N"_s, 0), QStringList(expected));
        QCOMPARE(doctorCard.components(u"N"_s).size(), 5);
        QCOMPARE(doctorCard.values(u"ORG"_s, 0, u"loc1"_s), QStringList(expected));
        // Component 2 is the street: the address is written with seven components, of which the
        // first two and the last are empty in the fixture card.
        QCOMPARE(doctorCard.values(u"ADR"_s, 2, u"loc1"_s), QStringList(expected));
        QCOMPARE(doctorCard.components(u"ADR"_s, u"loc1"_s).size(), 7);
        // value(0) gives an empty property if there is no ADR, so a missing address shows up as a
        // failed comparison and not as an invalid access.
        QCOMPARE(doctorCard.all(u"ADR"_s, u"loc1"_s).value(0).parameters.value(u"LABEL"_s),
                 QStringList(expected));

        Json location = withValue(locationJson(), u"/name"_s, value);
        location = withValue(location, u"/provider_location_hours/0/service_type_name"_s, value);
        const VCardReader locationCard(VCardWriter::toVCard(detailLocation(location)));
        QVERIFY2(locationCard.error().isEmpty(), qPrintable(locationCard.error()));
        QCOMPARE(locationCard.text(u"FN"_s), expected);
        // A semicolon left unescaped in the name would start a second ORG component, so the list
        // must have exactly one entry.
        QCOMPARE(locationCard.components(u"ORG"_s), QStringList(expected));
        QCOMPARE(locationCard.values(u"ORG"_s, 0), QStringList(expected));
        // The service name is followed by text the writer adds itself, so this also checks that
        // the line break between two services is escaped.
        QCOMPARE(locationCard.text(u"NOTE"_s), expected + u": Daily 8-8\nHours: Mon-Fri 8-5"_s);
    }

    void uidOnlyForPlainIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("uid");
        QTest::newRow("plain") << u"P-1001"_s << u"urn:vozurive:doctor:P-1001"_s;
        QTest::newRow("path") << u"../x"_s << QString();
        QTest::newRow("space") << u"P 1001"_s << QString();
        QTest::newRow("colon") << u"P:1001"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // Digits alone are acceptable characters, so only the length of 65 can rule this id out.
        QTest::newRow("too long") << QString(65, u'1') << QString();
    }

    void uidOnlyForPlainIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, uid);
        const VCardReader card(
            VCardWriter::toVCard(detailDoctor(withValue(doctorJson(), u"/provider_id"_s, jsonText(id)))));
        QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
        QCOMPARE(card.uri(u"UID"_s).value_or(QString()), uid);
        // The line above cannot tell a missing UID from an empty one. The count shows that an
        // unsuitable id leaves the property out altogether.
        QCOMPARE(card.all(u"UID"_s).size(), uid.isEmpty() ? 0 : 1);
    }

    void geoOnlyForValidPoints_data()
    {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<QString>("geoLocation");
        QTest::addColumn<QString>("geo");
        QTest::newRow("coordinates") << u"{\"latitude\": 33.77, \"longitude\": -118.19}"_s << u"absent"_s
                                     << u"geo:33.77,-118.19"_s;
        // GeoJSON puts longitude first while a geo URI puts latitude first, so [-118.5, 33.25] has
        // to come out as 33.25,-118.5.
        QTest::newRow("GeoJSON point, longitude first")
            << u"absent"_s << u"{\"type\": \"Point\", \"coordinates\": [-118.5, 33.25]}"_s
            << u"geo:33.25,-118.5"_s;
        // Latitude runs from -90 to 90 and longitude from -180 to 180. One bad number drops the
        // whole point; it is not clamped to the limit.
        QTest::newRow("latitude out of range")
            << u"{\"latitude\": 95.0, \"longitude\": -118.19}"_s << u"absent"_s << QString();
        QTest::newRow("longitude out of range")
            << u"{\"latitude\": 33.0, \"longitude\": 181.0}"_s << u"absent"_s << QString();
        QTest::newRow("latitude missing") << u"{\"longitude\": -118.19}"_s << u"absent"_s << QString();
        QTest::newRow("point of one number")
            << u"absent"_s << u"{\"type\": \"Point\", \"coordinates\": [-118.5]}"_s << QString();
        // A geo URI has no exponent form, so 1e-7 is written out in full. The longitude of 0.0 is
        // a real coordinate and must not be taken for a missing one.
        QTest::newRow("tiny numbers stay plain")
            << u"{\"latitude\": 1e-7, \"longitude\": 0.0}"_s << u"absent"_s << u"geo:0.0000001,0.0"_s;
        QTest::newRow("neither") << u"absent"_s << u"absent"_s << QString();
    }

    void geoOnlyForValidPoints()
    {
        QFETCH(QString, coordinates);
        QFETCH(QString, geoLocation);
        QFETCH(QString, geo);
        Json location = withValue(locationJson(), u"/coordinates"_s, coordinates);
        location = withValue(location, u"/geo_location"_s, geoLocation);
        const VCardReader card(VCardWriter::toVCard(detailLocation(location)));
        QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
        QCOMPARE(card.uri(u"GEO"_s).value_or(QString()), geo);
    }

    void sparseRecordsStillMakeValidCards()
    {
        // A location without a name, address or contacts, and a doctor without any name: FN is
        // required, so it falls back to a word, and nothing empty is written.
        Json location = withValue(locationJson(), u"/name"_s, u"\"\""_s);
        for (const char *key : { "/address", "/contact_info" })
            location = withValue(location, QString::fromLatin1(key), u"{}"_s);
        for (const char *key : { "/coordinates", "/geo_location" })
            location = withValue(location, QString::fromLatin1(key), u"absent"_s);
        location = withValue(location, u"/provider_location_hours"_s, u"[]"_s);
        const VCardReader locationCard(VCardWriter::toVCard(detailLocation(location)));
        QVERIFY2(locationCard.error().isEmpty(), qPrintable(locationCard.error()));
        QCOMPARE(locationCard.text(u"FN"_s), u"Care location"_s);
        // The properties must be left out completely; one written with an empty value would also
        // be found here and fail.
        for (const QString &name : { u"ORG"_s, u"ADR"_s, u"TEL"_s, u"EMAIL"_s, u"GEO"_s, u"NOTE"_s })
            QVERIFY2(locationCard.all(name).isEmpty(), qPrintable(name));

        Json doctor = withValue(doctorJson(), u"/name"_s, u"absent"_s);
        doctor = withValue(doctor, u"/locations"_s, u"[]"_s);
        const VCardReader doctorCard(VCardWriter::toVCard(detailDoctor(doctor)));
        QVERIFY2(doctorCard.error().isEmpty(), qPrintable(doctorCard.error()));
        QCOMPARE(doctorCard.text(u"FN"_s), u"Doctor"_s);
        QVERIFY(doctorCard.all(u"N"_s).isEmpty());
        QVERIFY(doctorCard.all(u"ORG"_s, u"loc1"_s).isEmpty());

        // Name parts without a whole name make the formatted name.
        const VCardReader partsCard(
            VCardWriter::toVCard(detailDoctor(withValue(doctorJson(), u"/name/whole_name"_s, u"null"_s))));
        // The fixture's whole name has no "Jr.", so its presence shows that the text was put
        // together from the parts. The suffix follows after a blank, the degree after a comma.
        QCOMPARE(partsCard.text(u"FN"_s), u"Dana Q. Whitfield Jr., MD"_s);
    }

    void writesToDevice()
    {
        const Doctor doctor = detailDoctor(doctorJson());
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        VCardWriter writer;
        QVERIFY2(writer.write(doctor, &buffer), qPrintable(writer.errorString()));
        QVERIFY(writer.errorString().isEmpty());
        // Both ways of writing must give the same bytes, so the content tests, which use only
        // toVCard(), hold for devices too.
        QCOMPARE(buffer.data(), VCardWriter::toVCard(doctor));

        QBuffer locationBuffer;
        QVERIFY(locationBuffer.open(QIODevice::WriteOnly));
        const Location location = detailLocation(locationJson());
        // The same writer is used again for another kind of record; one object can write several
        // cards.
        QVERIFY(writer.write(location, &locationBuffer));
        QCOMPARE(locationBuffer.data(), VCardWriter::toVCard(location));
    }

    void deviceErrors_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << u"none"_s << u"no device"_s;
        QTest::newRow("closed") << u"closed"_s << u"not open for writing"_s;
        QTest::newRow("read only") << u"read only"_s << u"not open for writing"_s;
        QTest::newRow("refuses bytes")
            << u"refusing"_s << u"Writing the vCard failed: No space left on device"_s;
    }

    void deviceErrors()
    {
        QFETCH(QString, device);
        QFETCH(QString, error);
        QByteArray bytes("kept");
        QBuffer buffer(&bytes);
        RefusingDevice refusing;
        // The "closed" row matches none of the branches below and so gets this buffer, which has
        // not been opened.
        QIODevice *target = &buffer;
        if (device == u"none"_s)
            target = nullptr;
        else if (device == u"read only"_s)
            QVERIFY(buffer.open(QIODevice::ReadOnly));
        else if (device == u"refusing"_s)
            target = &refusing;

        VCardWriter writer;
        QVERIFY(!writer.write(detailDoctor(doctorJson()), target));
        // Only part of the message is compared, because the rows for a missing or unopened device
        // give just the telling words.
        QVERIFY2(writer.errorString().contains(error), qPrintable(writer.errorString()));
        // A failed write must leave existing content alone; this matters for the closed and
        // read-only rows, where the buffer is the target.
        QCOMPARE(bytes, QByteArray("kept"));
        // A later good write clears the error.
        QBuffer good;
        QVERIFY(good.open(QIODevice::WriteOnly));
        QVERIFY(writer.write(detailLocation(locationJson()), &good));
        QVERIFY(writer.errorString().isEmpty());
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("whole name") << u"Dana Q. Whitfield, MD"_s << u"Dana Q. Whitfield, MD.vcf"_s;
        QTest::newRow("non-ASCII") << u"José Núñez"_s << u"José Núñez.vcf"_s;
        // Slashes become hyphens, which alone would give "..-..-etc-passwd"; the dots and hyphens
        // at the front are then gone as well, so the name cannot point to another folder.
        QTest::newRow("path") << u"../../etc/passwd"_s << u"etc-passwd.vcf"_s;
        QTest::newRow("leading dot") << u".hidden"_s << u"hidden.vcf"_s;
        QTest::newRow("leading dash") << u"-rf"_s << u"rf.vcf"_s;
        QTest::newRow("reserved characters") << u"A/B\\C:D*E?F\"G<H>I|J"_s << u"A-B-C-D-E-F-G-H-I-J.vcf"_s;
        // The line break turns into a blank, while the other control character and U+202E, which
        // reverses the display order of what follows, are removed. The .vcf ending is still added
        // after the .exe.
        QTest::newRow("controls and bidi override")
            << u"Line\nBreak\u0001Bell\u202Efdp.exe"_s << u"Line BreakBellfdp.exe.vcf"_s;
        QTest::newRow("trailing dots and spaces") << u"Clinic . . "_s << u"Clinic.vcf"_s;
        // When nothing usable is left, as in this row and the next two, the fallback word passed
        // by fileNames() is used.
        QTest::newRow("empty") << QString() << u"doctor.vcf"_s;
        QTest::newRow("dots alone") << u"..."_s << u"doctor.vcf"_s;
        QTest::newRow("controls alone") << u"\u0001\u0002"_s << u"doctor.vcf"_s;
        // The cut is counted in UTF-8 bytes, not characters: 60 times 2 bytes is 120.
        QTest::newRow("long 2-byte") << u"é"_s.repeated(100) << u"é"_s.repeated(60) + u".vcf"_s;
        QTest::newRow("long 4-byte") << u"😀"_s.repeated(50) << u"😀"_s.repeated(30) + u".vcf"_s;
        // One letter and 29 characters of 4 bytes make 117 bytes. A thirtieth would make 121, so
        // the name stops short of 120 instead of splitting a character.
        QTest::newRow("long mixed") << u"a"_s + u"😀"_s.repeated(50)
                                    << u"a"_s + u"😀"_s.repeated(29) + u".vcf"_s;
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(VCardWriter::safeFileName(name, u"doctor"_s), fileName);
        // The 4 allows for ".vcf", which is added after the name has been cut to the limit.
        QVERIFY(fileName.toUtf8().size() <= VCardWriter::maxFileNameBytes + 4);
    }

    void suggestsFileNamesFromRecords()
    {
        QCOMPARE(VCardWriter::suggestedFileName(detailDoctor(doctorJson())), u"Dana Q. Whitfield, MD.vcf"_s);
        QCOMPARE(VCardWriter::suggestedFileName(detailLocation(locationJson())),
                 u"Harbor Heart Clinic - Long Beach.vcf"_s);
        // Names taken from a record go through the same cleaning as those in fileNames().
        QCOMPARE(VCardWriter::suggestedFileName(
                     detailLocation(withValue(locationJson(), u"/name"_s, u"\"../Clinic\""_s))),
                 u"Clinic.vcf"_s);
        // Both the name and the location name in the address are emptied before the fallback word
        // is expected.
        const Json nameless = withValue(withValue(locationJson(), u"/name"_s, u"\"\""_s),
                                        u"/address/location_name"_s, u"null"_s);
        QCOMPARE(VCardWriter::suggestedFileName(detailLocation(nameless)), u"location.vcf"_s);
    }
};

QTEST_GUILESS_MAIN(tst_VCardWriter)
#include "tst_VCardWriter.moc"
