/*
 * Checks the printable sheet that RecordSheet makes of a doctor or a location: title, subtitle,
 * headed sections, footer, plain text and the limits on text length. The sheet tests start from
 * the detail object of a JSON fixture, change it where a case needs that, and hand it to
 * sheetOf(), which parses it into a record and builds the sheet with a fixed print time. Because
 * changes are made in the JSON before parsing, an expectation covers the record's parsing and the
 * sheet's wording together. Table-driven cases are rows of a _data slot, which Qt Test pairs with
 * the slot of the same name; the QFETCH names and types must match its columns. boundedLine() is
 * tested by itself, without a record.
 */
#include "RecordFixtures.h"
#include "core/export/RecordSheet.h"
#include "core/options/SearchOptions.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "support/Fixtures.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using namespace Qt::StringLiterals;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

namespace {

// Fixed and in UTC, so the footer text does not depend on the clock or time zone of the machine:
// 15:04 is expected as "3:04 PM UTC".
const QDateTime printedAt(QDate(2024, 3, 5), QTime(15, 4), Qt::UTC);

// Returned by value, so a test can change its own copy without touching what the next test reads.
Json doctorDetail()
{
    return recordFixture(u"doctor-detail.json"_s)["detail"];
}

Json locationDetail()
{
    return recordFixture(u"location-detail.json"_s)["detail"];
}

// Goes through the same detail parser for changed and unchanged JSON; a test therefore changes the
// JSON and not the Doctor.
Doctor doctorOf(const Json &detail)
{
    return Doctor::fromDetailJson(test::parsed(detail));
}

Location locationOf(const Json &detail)
{
    return Location::fromDetailJson(test::parsed(detail));
}

// Doctor options that describe the headings and two of the age groups in their own words.
SearchOptions optionsWithDescriptions()
{
    // The base entry that the five mappings share; each gets its own description below, which is
    // the text the sheet is expected to use as a heading.
    const Json described = { { "dataType", "string" }, { "filterType", "hidden" } };
    Json mappings = {
        { "scheduling", described }, { "insurances", described }, { "seesPatients", described },
        { "education", described },  { "seesAdults", described },
    };
    mappings["scheduling"]["description"] = "Appointments";
    mappings["insurances"]["description"] = "Insurance plans accepted";
    mappings["seesPatients"]["description"] = "Ages seen";
    mappings["education"]["description"] = "Education and training";
    mappings["seesAdults"]["description"] = "Grown-ups";
    const Json options = { { "sort_by_code", { test::optionEntry("D", "Distance", true) } },
                           { "output_mode", { test::optionEntry("for_app_list", "List", true) } },
                           { "max_radius_miles", { test::optionEntry(25, "25 miles", true) } },
                           { "fieldMappings", mappings } };
    // The same JSON is parsed for both arguments, so the expected headings do not depend on which
    // of the two the sheet consults.
    return SearchOptions(SearchOptionsForType::fromJson(test::parsed(options)),
                         SearchOptionsForType::fromJson(test::parsed(options)));
}

// The defaults stand for the plain case: an origin left at its default values, which the sheet
// names "Long Beach, CA (default search location)", and no options, which gives the fixed
// headings. Options are passed as a pointer, with null for none.
RecordSheet sheetOf(const QString &kind, const Json &detail, const SearchOrigin &origin = {},
                    const SearchOptions *options = nullptr)
{
    // Only "doctor" is compared; any other kind string is built as a location, so a misspelt kind
    // in a row would be parsed by the wrong record type.
    return kind == u"doctor"_s ? RecordSheet::fromDoctor(doctorOf(detail), origin, printedAt, options)
                               : RecordSheet::fromLocation(locationOf(detail), origin, printedAt, options);
}

} // namespace

// Holds no members, so the tests share nothing but the fixtures and can run in any order or alone.
class tst_RecordSheet : public QObject
{
    Q_OBJECT

private slots:
    // The sections in the detail screen's order, with its headings.
    void sectionsInOrder_data()
    {
        // The expected headings are compared as one list, so a row fails on a wrong order, an
        // extra section or a changed count as well as on a wrong word.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("doctor, fixed headings")
            << u"doctor"_s << false
            << QStringList { u"Address"_s,    u"Contact Information"_s, u"Rating and Distance"_s,
                             u"Scheduling"_s, u"3 specialties"_s,       u"1 practicing location"_s,
                             u"Insurances"_s, u"Ages Treated"_s,        u"Education"_s };
        // Four of the nine headings change with the options: scheduling, insurances, ages and
        // education. The other five have no mapping in optionsWithDescriptions() and must keep
        // their fixed words, including those with counts.
        QTest::newRow("doctor, the options' headings") << u"doctor"_s << true
                                                       << QStringList { u"Address"_s,
                                                                        u"Contact Information"_s,
                                                                        u"Rating and Distance"_s,
                                                                        u"Appointments"_s,
                                                                        u"3 specialties"_s,
                                                                        u"1 practicing location"_s,
                                                                        u"Insurance plans accepted"_s,
                                                                        u"Ages seen"_s,
                                                                        u"Education and training"_s };
        // A location has its own order and sections: open hours and services stand between the
        // specialties and the insurances, and the providers come last.
        QTest::newRow("location") << u"location"_s << false
                                  << QStringList { u"Address"_s,
                                                   u"Contact Information"_s,
                                                   u"Rating and Distance"_s,
                                                   u"2 specialties"_s,
                                                   u"Open Hours"_s,
                                                   u"Services at this location"_s,
                                                   u"Insurances"_s,
                                                   u"1 Provider at this location"_s };
    }

    void sectionsInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withOptions);
        QFETCH(QStringList, headings);
        // Built for each row but passed only where the row asks for it. It is a named local
        // because the sheet gets its address.
        const SearchOptions options = optionsWithDescriptions();
        const RecordSheet sheet = sheetOf(kind, kind == u"doctor"_s ? doctorDetail() : locationDetail(), {},
                                          withOptions ? &options : nullptr);
        QCOMPARE(sheet.headings(), headings);
        // Matching headings say nothing about content, so each section must also hold at least one
        // line; a failure names the empty one.
        for (const RecordSheet::Section &section : sheet.sections())
            QVERIFY2(!section.lines.isEmpty(), qPrintable(section.heading));
    }

    // The lines of each section, in the display forms the screen shows.
    void keyLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pointer"); // a value of the fixture's detail to change; empty: none
        // JSON text, not a plain string: a string value carries its own quotes, as in
        // "\"2025-11-30\"", and an object is written out whole.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("lines");
        // The country code and punctuation go, so "+1 (562) 555-0100" becomes 562-555-0100. The
        // doctor's own two numbers come first, then the five contact lines of the location. The
        // same Primary number stands in both groups and is expected twice: equal numbers are not
        // merged.
        QTest::newRow("doctor: the numbers in display form, labelled, the location's after the doctor's")
            << u"doctor"_s << u"/contact_info/phone_number"_s << u"\"+1 (562) 555-0100\""_s
            << u"Contact Information"_s
            << QStringList { u"Primary: 562-555-0100"_s,     u"Mobile: 562-555-0101"_s,
                             u"Primary: 562-555-0100"_s,     u"Location: 562-555-0200"_s,
                             u"Office: 562-555-0201"_s,      u"Fax: 562-555-0203"_s,
                             u"E-Mail: harbor@example.org"_s };
        QTest::newRow("doctor: the address of the primary location")
            << u"doctor"_s << QString() << QString() << u"Address"_s
            << QStringList { u"Harbor Heart Clinic"_s, u"100 Ocean Blvd, Long Beach, CA 90802"_s };
        // The replaced address lacks the ready-made line, so the sheet has to put it together from
        // its parts. The result must equal the row above: commas between street and city, and only
        // a space between state and zip code.
        QTest::newRow("doctor: an address with its location name and without its one-line text")
            << u"doctor"_s << u"/locations/0/address"_s
            << uR"({"location_name": "Harbor Heart Clinic", "address_line1": "100 Ocean Blvd", "city": "Long Beach",
                    "state_code": "CA", "zip_code": "90802"})"_s
            << u"Address"_s
            << QStringList { u"Harbor Heart Clinic"_s, u"100 Ocean Blvd, Long Beach, CA 90802"_s };
        // Without a location name there is no first line for it, and the absent state and zip code
        // leave no comma behind "Long Beach".
        QTest::newRow("doctor: an address of parts alone")
            << u"doctor"_s << u"/locations/0/address"_s
            << uR"({"address_line1": "100 Ocean Blvd", "address_line2": "Suite 4", "city": "Long Beach"})"_s
            << u"Address"_s << QStringList { u"100 Ocean Blvd, Suite 4, Long Beach"_s };
        QTest::newRow("doctor: rating and distance from the default origin")
            << u"doctor"_s << QString() << QString() << u"Rating and Distance"_s
            << QStringList { u"Rating 4.0 of 5 (12 ratings)"_s,
                             u"2.5 mi from Long Beach, CA (default search location)"_s };
        QTest::newRow("doctor: scheduling as the section reads")
            << u"doctor"_s << QString() << QString() << u"Scheduling"_s
            << QStringList { u"Call to schedule"_s, u"Accepts New Patients"_s, u"Offers Video Visits"_s,
                             u"Soonest Appointment: Monday 1/15 11:05 PM"_s };
        // The three names share one line, while the heading carries their count.
        QTest::newRow("doctor: specialties on one line")
            << u"doctor"_s << QString() << QString() << u"3 specialties"_s
            << QStringList { u"Cardiology, Family Medicine, Pediatric Cardiology"_s };
        // One location takes one line: name, address, first phone and distance, joined by middle
        // dots. Its further numbers are left to the Contact Information section.
        QTest::newRow("doctor: a practicing location with its address, first phone and distance")
            << u"doctor"_s << QString() << QString() << u"1 practicing location"_s
            << QStringList {
                   u"Harbor Heart Clinic · 100 Ocean Blvd, Long Beach, CA 90802 · Primary: 562-555-0100 · 2.5 mi"_s
               };
        QTest::newRow("doctor: the ages, in fixed words without options")
            << u"doctor"_s << QString() << QString() << u"Ages Treated"_s
            << QStringList { u"Newborns"_s, u"Adults"_s, u"Seniors"_s };
        // The year stands in parentheses after the school; the third entry shows that a line
        // without a year gets no empty parentheses.
        QTest::newRow("doctor: education with school and year")
            << u"doctor"_s << QString() << QString() << u"Education"_s
            << QStringList { u"Internal Medicine Residency: Harbor University (2005)"_s,
                             u"Cardiology FELLOWSHIP: Coast Medical College (2008)"_s,
                             u"Medical School: Valley School of Medicine"_s };
        QTest::newRow("location: hours with a description, named by their service")
            << u"location"_s << QString() << QString() << u"Open Hours"_s
            << QStringList { u"Urgent Care: Daily 8-8"_s, u"Hours: Mon-Fri 8-5"_s };
        // Mixed punctuation in the source, "(562) 555.0200", must come out in the same dashed form
        // as the other numbers.
        QTest::newRow("location: its own numbers")
            << u"location"_s << u"/contact_info/location_phone_number"_s << u"\"(562) 555.0200\""_s
            << u"Contact Information"_s
            << QStringList { u"Primary: 562-555-0100"_s, u"Location: 562-555-0200"_s,
                             u"Office: 562-555-0201"_s, u"Fax: 562-555-0203"_s,
                             u"E-Mail: harbor@example.org"_s };
        // The ISO date is written out, and its line follows the e-mail. The row above expects the
        // same section without this line, so it appears only when the record has a date.
        QTest::newRow("location: when the directory last changed it, under the contacts")
            << u"location"_s << u"/last_updated"_s << u"\"2025-11-30\""_s << u"Contact Information"_s
            << QStringList {
                   u"Primary: 562-555-0100"_s,      u"Location: 562-555-0200"_s,
                   u"Office: 562-555-0201"_s,       u"Fax: 562-555-0203"_s,
                   u"E-Mail: harbor@example.org"_s, u"Directory information updated on November 30, 2025"_s
               };
        QTest::newRow("location: services")
            << u"location"_s << QString() << QString() << u"Services at this location"_s
            << QStringList { u"Laboratory, X-Ray"_s };
        // The heading's count follows the providers that are printed, not those in the record: the
        // one without a name is neither listed nor counted.
        QTest::newRow("location: providers with names, specialties; one without a name left out")
            << u"location"_s << QString() << QString() << u"1 Provider at this location"_s
            << QStringList { u"Dana Q. Whitfield, MD · Family Medicine, Cardiology"_s };
    }

    void keyLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, heading);
        QFETCH(QStringList, lines);
        Json detail = kind == u"doctor"_s ? doctorDetail() : locationDetail();
        // An empty pointer means the row uses the fixture unchanged.
        if (!pointer.isEmpty())
            detail = withValue(detail, pointer, value);
        const RecordSheet sheet = sheetOf(kind, detail);
        // section() gives null for a heading the sheet does not have. The check must come before
        // the lines are read, and prints the headings that are there, which shows at once whether
        // only a count or word differs.
        const RecordSheet::Section *section = sheet.section(heading);
        QVERIFY2(section, qPrintable(sheet.headings().join(u" | "_s)));
        QCOMPARE(section->lines, lines);
    }

    // The subtitle joins the kind of record and its ID with a middle dot.
    void titleAndSubtitle()
    {
        const RecordSheet doctor = sheetOf(u"doctor"_s, doctorDetail());
        QCOMPARE(doctor.title(), u"Dana Q. Whitfield, MD"_s);
        QCOMPARE(doctor.subtitle(), u"Doctor · P-1001"_s);
        const RecordSheet location = sheetOf(u"location"_s, locationDetail());
        QCOMPARE(location.title(), u"Harbor Heart Clinic - Long Beach"_s);
        QCOMPARE(location.subtitle(), u"Location · L-77"_s);
    }

    // A section without data is not printed at all, not as a heading without lines.
    void absentSectionsAreLeftOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("heading");
        QTest::newRow("no education") << u"doctor"_s << u"/education"_s << u"[]"_s << u"Education"_s;
        // The entry exists but holds only a year, and a year alone makes no line.
        QTest::newRow("education entries without texts")
            << u"doctor"_s << u"/education"_s << uR"([{"year_graduated": 2001}])"_s << u"Education"_s;
        QTest::newRow("no insurances") << u"doctor"_s << u"/insurances"_s << u"[]"_s << u"Insurances"_s;
        QTest::newRow("no age group") << u"doctor"_s << u"/flags"_s << u"{}"_s << u"Ages Treated"_s;
        QTest::newRow("no scheduling, visits or soonest date")
            << u"doctor"_s << u"/soonest_new_patient"_s << u"absent"_s << u"Scheduling"_s;
        QTest::newRow("no contacts") << u"doctor"_s << u"/locations"_s << u"[]"_s << u"Contact Information"_s;
        // A description of spaces counts as none, so this is not the same case as an empty list
        // but must end the same way.
        QTest::newRow("no hours with a description") << u"location"_s << u"/provider_location_hours"_s
                                                     << uR"([{"description": "  "}])"_s << u"Open Hours"_s;
        QTest::newRow("no services") << u"location"_s << u"/service_names"_s << u"[]"_s
                                     << u"Services at this location"_s;
        // The heading to look for is the one a count of zero would give; the fixture's own "1
        // Provider at this location" would be gone whether or not an empty section was printed.
        QTest::newRow("only a provider without a name")
            << u"location"_s << u"/providers"_s << uR"([{"provider_id": "42"}])"_s
            << u"0 Providers at this location"_s;
        QTest::newRow("an address without any text")
            << u"location"_s << u"/address"_s << u"{}"_s << u"Address"_s;
    }

    void absentSectionsAreLeftOut()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, heading);
        Json detail = withValue(kind == u"doctor"_s ? doctorDetail() : locationDetail(), pointer, value);
        // Scheduling also draws on the flags, so taking away the soonest date is not enough to
        // empty it. The assignment replaces the whole flags object after withValue() has changed
        // the date.
        if (pointer == u"/soonest_new_patient"_s)
            detail["flags"] = { { "accept_new_patients", false }, { "video_visits", false } };
        // A doctor's contact section joins the doctor's own numbers with the location's, as the
        // first row of keyLines shows, so both sources have to be emptied.
        if (pointer == u"/locations"_s)
            detail["contact_info"] = Json::object();
        const RecordSheet sheet = sheetOf(kind, detail);
        QVERIFY2(!sheet.section(heading), qPrintable(sheet.headings().join(u" | "_s)));
        // Searched with a line break on either side, so only a line consisting of the heading
        // counts, not the same word inside another line.
        QVERIFY(!sheet.plainText().contains(u'\n' + heading + u'\n'));
        // The rest of the sheet is held to the same rule: removing one value must not leave
        // another section empty or with a count of zero.
        for (const RecordSheet::Section &section : sheet.sections()) {
            QVERIFY(!section.lines.isEmpty());
            QVERIFY(!section.heading.startsWith(u"0 "_s));
        }
    }

    // The footer says when the sheet was printed and from where the search was made: the default
    // point by its place and coordinates, a chosen place by its name.
    void footer_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("distance");
        // Has no label, like the third row, yet is printed by place: the default point is
        // recognised by its coordinates. The footer gives place and coordinates, the distance line
        // only the place.
        QTest::newRow("default origin") << kSearchOriginLongitude << kSearchOriginLatitude << QString()
                                        << u"Printed March 5, 2024 3:04 PM UTC · Search location: Long "
                                           u"Beach, CA (default search location) "
                                           "at 33.78091, -118.18131"_s
                                        << u"2.5 mi from Long Beach, CA (default search location)"_s;
        // With a label the coordinates are not printed. The distance stays 2.5 mi in all three
        // rows although the origins differ, so it is taken from the record and not worked out from
        // the origin, which only changes the words after "from".
        QTest::newRow("a chosen place")
            << -118.3531 << 33.9617 << u"Inglewood, CA 90301"_s
            << u"Printed March 5, 2024 3:04 PM UTC · Search location: Inglewood, CA 90301"_s
            << u"2.5 mi from Inglewood, CA 90301"_s;
        // Printed with the latitude first, the reverse of the order in which the columns and
        // SearchOrigin hold the two numbers.
        QTest::newRow("a point without a name") << -118.3531 << 33.9617 << QString()
                                                << u"Printed March 5, 2024 3:04 PM UTC · Search location: "
                                                   "33.9617, -118.3531"_s
                                                << u"2.5 mi from 33.9617, -118.3531"_s;
    }

    void footer()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(QString, label);
        QFETCH(QString, footer);
        QFETCH(QString, distance);
        // Filled by position, longitude first; swapping the two would still compile, as both are
        // doubles.
        const SearchOrigin origin { longitude, latitude, label };
        const RecordSheet sheet = sheetOf(u"doctor"_s, doctorDetail(), origin);
        QCOMPARE(sheet.footer(), footer);
        QCOMPARE(sheet.printedAt(), printedAt);
        QCOMPARE(sheet.section(u"Rating and Distance"_s)->lines.last(), distance);
        // The plain text closes with a blank line, the footer and one line break, so nothing may
        // be added after the footer.
        QVERIFY(sheet.plainText().endsWith(u"\n\n"_s + footer + u'\n'));
    }

    // Record texts are outside input: markup stays text, controls do not break lines, bidirectional
    // overrides are dropped, and nothing runs on without end.
    void outsideTextIsKeptPlainAndBounded()
    {
        Json detail = doctorDetail();
        // Traced to the expected title: the tags and "&amp;" stay as typed, the line break becomes
        // a space, the override is dropped and the trailing tab is trimmed.
        detail["name"]["whole_name"] = "<b>x</b> &amp; Zoë\nNúñez\u202E\t";
        detail["insurances"] = Json::array();
        // 300 plans go well past the line limit; the first is then replaced by one of 5000
        // characters, so the limits on lines and on line length are met in the same section.
        for (int i = 0; i < 300; ++i)
            detail["insurances"].push_back("Plan " + std::to_string(i));
        detail["insurances"][0] = std::string(5000, 'I');
        detail["specialties"] = { std::string(9000, 'S') };
        const RecordSheet sheet = sheetOf(u"doctor"_s, detail);
        // wholeName of a detail record comes from the name record.
        QCOMPARE(sheet.title(), u"<b>x</b> &amp; Zoë Núñez"_s);
        // Title and subtitle must be the first two lines, which also shows that the break inside
        // the name did not start a line of its own.
        QVERIFY(sheet.plainText().startsWith(u"<b>x</b> &amp; Zoë Núñez\nDoctor · P-1001\n"_s));

        const RecordSheet::Section *insurances = sheet.section(u"Insurances"_s);
        QVERIFY(insurances);
        // The closing count is itself one of the allowed lines: of 300 plans 201 are reported as
        // more, so 99 plans and the count fill the section.
        QCOMPARE(insurances->lines.size(), RecordSheet::maxSectionLines);
        // The ellipsis is counted within the limit, so a cut line is exactly as long as the limit
        // and not one longer.
        QCOMPARE(insurances->lines.first().size(), RecordSheet::maxLineLength);
        QVERIFY(insurances->lines.first().endsWith(u'…'));
        QCOMPARE(insurances->lines.at(1), u"Plan 1"_s);
        QCOMPARE(insurances->lines.last(), u"… and 201 more"_s);
        // A single specialty gives the heading "Specialty" without a count, unlike "3 specialties"
        // for the unchanged fixture.
        const RecordSheet::Section *specialties = sheet.section(u"Specialty"_s);
        QVERIFY(specialties);
        QCOMPARE(specialties->lines.first().size(), RecordSheet::maxLineLength);

        // Starts again from the fixture, as the title has a limit of its own, separate from that
        // of the lines.
        Json longName = doctorDetail();
        longName["name"]["whole_name"] = std::string(3000, 'N');
        QCOMPARE(sheetOf(u"doctor"_s, longName).title().size(), RecordSheet::maxTitleLength);
    }

    void boundedLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << u"Harbor Heart Clinic"_s << 40 << u"Harbor Heart Clinic"_s;
        // The run of CR, LF and tab becomes one space and so does the line separator U+2028; the
        // bell and the spaces at both ends disappear, which leaves "a b c".
        QTest::newRow("controls and runs of space") << u"  a\r\n\tb\u2028c\u0007 "_s << 40 << u"a b c"_s;
        // These characters are removed without a space in their place, so the letters around them
        // join.
        QTest::newRow("bidirectional overrides dropped")
            << u"abc\u202Edef\u2066g\u2069"_s << 40 << u"abcdefg"_s;
        QTest::newRow("exactly the limit") << u"abcdefghij"_s << 10 << u"abcdefghij"_s;
        // Eleven characters with a limit of ten: nine are kept and the ellipsis is the tenth.
        QTest::newRow("one over") << u"abcdefghijk"_s << 10 << u"abcdefghi…"_s;
        // Trimming comes before measuring; otherwise these 13 characters would be cut although the
        // visible text fits.
        QTest::newRow("trailing space is no overflow") << u"abcdefghij   "_s << 10 << u"abcdefghij"_s;
        // Lengths are in UTF-16 units. The limit of ten leaves nine for text, but the ninth is the
        // first half of the emoji, so the cut moves back to eight letters and the result has nine
        // units.
        QTest::newRow("a surrogate pair is not split") << u"abcdefgh\U0001F600xyz"_s << 10 << u"abcdefgh…"_s;
        // When nothing remains the result is empty, with no ellipsis.
        QTest::newRow("only controls") << u"\n\t\u202E"_s << 10 << QString();
    }

    void boundedLine()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, line);
        QCOMPARE(RecordSheet::boundedLine(text, maxLength), line);
    }
};

QTEST_GUILESS_MAIN(tst_RecordSheet)
#include "tst_RecordSheet.moc"
