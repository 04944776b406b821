// The ZIP code gazetteer: the table built into the service holds every row of
// service/data/us-zip-codes.tsv in ZIP order, and finds a place by a five-digit ZIP code or a
// ZIP+4, whatever else is typed finding nothing.
#include "geo/Gazetteer.h"

#include <QtTest>

#include <algorithm>
#include <fstream>
#include <string>

using namespace vozurive::service;

namespace {

// Counts what std::getline yields: a last line without a line break counts, and a break at the
// very end adds none. A path that cannot be opened gives 0, which no filled table matches.
size_t linesOf(const char *path)
{
    std::ifstream file(path);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}

} // namespace

// The tests share the one built-in table through m_table, which the data function reads as well.
// Tables made from other text are built locally, in rowsThatAreNoPlaceAreLeftOut().
class tst_Gazetteer : public QObject
{
    Q_OBJECT

    const Gazetteer &m_table = Gazetteer::unitedStates();

private Q_SLOTS:
    void builtInTableIsTheWholeFile()
    {
        const std::vector<ZipCodePlace> &places = m_table.places();
        // The sizes agree only if each line of the file gives one entry: a title line, a blank
        // line, a refused row or a repeated ZIP code would leave the table smaller than the line
        // count.
        QCOMPARE(places.size(), linesOf(VOZURIVE_ZIP_CODE_TABLE));
        // Equal counts alone would also pass if file and table were both cut short, so the size
        // has a floor of its own.
        QVERIFY(places.size() > 40000);
        // The test is >=, not >, so a repeated ZIP code counts as a fault just like a wrong order:
        // reaching end() means that the codes strictly ascend. They compare as text, which for
        // five digits each is also their order as numbers.
        QVERIFY(std::adjacent_find(
                    places.begin(), places.end(),
                    [](const ZipCodePlace &a, const ZipCodePlace &b) { return a.zipCode >= b.zipCode; })
                == places.end());
        QCOMPARE(places.front().zipCode, std::string_view("00501"));
        // The same object for every caller.
        QCOMPARE(&Gazetteer::unitedStates(), &m_table);
    }

    // Each row gives the typed text and the place expected for it. Where zip is empty, city and
    // state are not compared.
    void findsByZipCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("zip"); // empty: none
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("state");
        QTest::newRow("five digits") << "06510"
                                     << "06510"
                                     << "New Haven"
                                     << "CT";
        QTest::newRow("leading zeros kept") << "00501"
                                            << "00501"
                                            << "Holtsville"
                                            << "NY";
        QTest::newRow("spaces around") << "  90210 \t"
                                       << "90210"
                                       << "Beverly Hills"
                                       << "CA";
        QTest::newRow("zip+4 with dash") << "06510-1234"
                                         << "06510"
                                         << "New Haven"
                                         << "CT";
        QTest::newRow("zip+4 run together") << "065101234"
                                            << "06510"
                                            << "New Haven"
                                            << "CT";
        // Read from the table itself, so the row still holds when the data changes. It tries the
        // far end of the table, where a search that stops one entry early would miss. The lengths
        // are given because a string_view need not end in a null character.
        QTest::newRow("last zip") << QString::fromUtf8(m_table.places().back().zipCode.data(), 5)
                                  << QString::fromUtf8(m_table.places().back().zipCode.data(), 5)
                                  << QString::fromUtf8(m_table.places().back().city.data(),
                                                       qsizetype(m_table.places().back().city.size()))
                                  << QString::fromUtf8(m_table.places().back().stateCode.data(), 2);
        // Well formed, but the code of no place: this row tests the lookup, whereas the ones below
        // test the form of the text.
        QTest::newRow("unknown") << "00000"
                                 << ""
                                 << ""
                                 << "";
        // The first four digits of 06510, which is in the table: the start of a code must not
        // match it.
        QTest::newRow("prefix") << "0651"
                                << ""
                                << ""
                                << "";
        QTest::newRow("six digits") << "065101"
                                    << ""
                                    << ""
                                    << "";
        // The first five digits alone would be found, so this row and the next show that a faulty
        // ending spoils the whole text.
        QTest::newRow("short plus four") << "06510-123"
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("letters in plus four") << "06510-12a4"
                                              << ""
                                              << ""
                                              << "";
        // Spaces are dropped around the text but do not stand in for the dash within it.
        QTest::newRow("space inside") << "06510 1234"
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("letters") << "abcde"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("city") << "New Haven"
                              << ""
                              << ""
                              << "";
        QTest::newRow("blank") << "   "
                               << ""
                               << ""
                               << "";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }

    void findsByZipCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, state);
        const std::string text = typed.toStdString();
        const std::optional<ZipCodePlace> place = m_table.find(text);
        // Checked in both directions: a place found where none is expected fails just as a missing
        // one does.
        QCOMPARE(place.has_value(), !zip.isEmpty());
        // Rows that expect nothing end here, as an empty optional must not be dereferenced below.
        if (!place)
            return;
        QCOMPARE(QString::fromUtf8(place->zipCode.data(), qsizetype(place->zipCode.size())), zip);
        QCOMPARE(QString::fromUtf8(place->city.data(), qsizetype(place->city.size())), city);
        QCOMPARE(QString::fromUtf8(place->stateCode.data(), qsizetype(place->stateCode.size())), state);
    }

    void placeHasItsPoint()
    {
        const std::optional<ZipCodePlace> hills = m_table.find("90210");
        QVERIFY(hills);
        QCOMPARE(hills->point.latitude, 34.0901);
        // West of Greenwich is negative, so a lost sign or swapped coordinates would show here.
        QCOMPARE(hills->point.longitude, -118.4065);
    }

    void rowsThatAreNoPlaceAreLeftOut()
    {
        // Columns are ZIP code, city, state, latitude and longitude, parted by tabs. Each refused
        // row breaks one rule: a code of four digits, an empty city or state, latitude 91 (beyond
        // 90), longitude 181 (beyond 180), a word for a number, a sixth column, a carriage return
        // at the end, or a missing column. The last row has no line break and still counts.
        const Gazetteer table("90803\tLong Beach\tCA\t33.7619\t-118.1341\n"
                              "06510\tNew Haven\tCT\t41.3087\t-72.9271\n" // out of order
                              "06510\tAgain\tCT\t41\t-72\n" // the ZIP code again: the first one counts
                              "1234\tShort\tCT\t41\t-72\n"
                              "12345\t\tNY\t41\t-72\n"
                              "12346\tNo State\t\t41\t-72\n"
                              "12347\tNorth Pole\tAK\t91\t-72\n"
                              "12348\tFar East\tAK\t60\t181\n"
                              "12349\tWord\tNY\tnorth\t-72\n"
                              "12350\tTrailing\tNY\t41\t-72\textra\n"
                              "12351\tCarriage\tNY\t41\t-72\r\n"
                              "12352\tShort Row\tNY\t41\n"
                              "\n"
                              "99950\tKetchikan\tAK\t55.5421\t-131.4267");
        std::vector<std::string_view> zips;
        for (const ZipCodePlace &place : table.places())
            zips.push_back(place.zipCode);
        // Comparing the whole list shows two things at once: none of the refused rows got in, and
        // the rest were sorted, since 90803 comes first in the text.
        QCOMPARE(zips, (std::vector<std::string_view> { "06510", "90803", "99950" }));
        // Sorting must not lose which of two equal codes came first in the text, or "Again" could
        // be found here.
        QCOMPARE(table.find("06510")->city, std::string_view("New Haven"));
        QCOMPARE(table.find("99950")->point.longitude, -131.4267);
        QVERIFY(!table.find("12345"));
        // Empty text gives an empty table rather than an error.
        QVERIFY(Gazetteer("").places().empty());
    }
};

// The tests need no GUI, so they run under a QCoreApplication. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_Gazetteer)
#include "tst_Gazetteer.moc"
