/*
 * Checks how a typed keyword is recognised as a place and then matched to one of a fixed list.
 * looksLikePlace judges the text alone, by its characters and length, while placeIn also needs the
 * list and returns at most one entry. The order of the list matters, because the first match wins.
 */
#include "core/search/PlaceKeyword.h"

#include <QtTest>

using namespace vozurive;

namespace {

// Builds the label the way the expected values spell it, such as "Hartford, CT 06101". Every place
// made here gets the same coordinates, as no test looks at them.
Place place(const QString &city, const QString &state, const QString &zip)
{
    return Place(city + u", "_qs + state + u" "_qs + zip, city, state, zip, -72.68, 41.76);
}

// As the service lists them, best first.
const std::vector<Place> places { place(u"Hartford"_qs, u"CT"_qs, u"06101"_qs),
                                  place(u"Hartford"_qs, u"CT"_qs, u"06103"_qs),
                                  place(u"Hartford"_qs, u"WI"_qs, u"53027"_qs),
                                  place(u"Long Beach"_qs, u"CA"_qs, u"90802"_qs),
                                  place(u"Ca\u00f1on City"_qs, u"CO"_qs, u"81212"_qs),
                                  Place(u"Saint Mary's Point"_qs, {}, {}, {}, -92.76, 44.91) };

} // namespace

class tst_PlaceKeyword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksLikePlace_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("looksLikePlace");
        QTest::newRow("ZIP code") << u"06103"_qs << true;
        // Blanks around the keyword are ignored, and nine digits count with or without the hyphen.
        QTest::newRow("ZIP+4 with hyphen") << u" 06103-1234 "_qs << true;
        QTest::newRow("ZIP+4 without hyphen") << u"061031234"_qs << true;
        QTest::newRow("four digits") << u"0610"_qs << false;
        QTest::newRow("six digits") << u"061031"_qs << false;
        QTest::newRow("ZIP code with a word") << u"06103 Hartford"_qs << false;
        // These are digits to Unicode, so a general digit test would accept them; only 0 to 9 may
        // form a ZIP code.
        QTest::newRow("Arabic-Indic digits") << u"\u0660\u0666\u0661\u0660\u0663"_qs << false;
        QTest::newRow("city") << u"Hartford"_qs << true;
        QTest::newRow("city and state") << u"Hartford, CT"_qs << true;
        QTest::newRow("punctuation of names") << u"St. Mary's-Point"_qs << true;
        QTest::newRow("accents") << u"Ca\u00f1on City"_qs << true;
        QTest::newRow("other symbols") << u"heart & lung"_qs << false;
        QTest::newRow("digits among words") << u"clinic 2"_qs << false;
        // Punctuation is allowed in names, but at least one letter has to be there.
        QTest::newRow("punctuation alone") << u"-.,"_qs << false;
        QTest::newRow("blanks") << u"   "_qs << false;
        // The limit itself is still accepted; one character more is not.
        QTest::newRow("longest") << QString(PlaceKeyword::maxLength, u'a') << true;
        QTest::newRow("too long") << QString(PlaceKeyword::maxLength + 1, u'a') << false;
    }

    void looksLikePlace()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, looksLikePlace);
        QCOMPARE(PlaceKeyword(keyword).looksLikePlace(), looksLikePlace);
    }

    void placeIn_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("label"); // empty: no place named
        QTest::newRow("ZIP code") << u"06103"_qs << u"Hartford, CT 06103"_qs;
        // The four extra digits are dropped, so 06103-1234 finds 06103.
        QTest::newRow("ZIP+4") << u"06103-1234"_qs << u"Hartford, CT 06103"_qs;
        QTest::newRow("unknown ZIP code") << u"06104"_qs << QString();
        // Three entries are called Hartford; without a state the first is taken, and case does not
        // matter.
        QTest::newRow("city: the first of its places") << u"hartford"_qs << u"Hartford, CT 06101"_qs;
        QTest::newRow("city and state") << u"HARTFORD, wi"_qs << u"Hartford, WI 53027"_qs;
        QTest::newRow("city of two words") << u"long  beach"_qs << u"Long Beach, CA 90802"_qs;
        QTest::newRow("without accent") << u"canon city"_qs << u"Ca\u00f1on City, CO 81212"_qs;
        // This place has no city, so its label is compared instead, with the curly apostrophe read
        // as a straight one and the double blank as one.
        QTest::newRow("label of a place without city")
            << u"saint mary\u2019s  point"_qs << u"Saint Mary's Point"_qs;
        // A city has to be named in full: neither its beginning nor a later word is enough.
        QTest::newRow("beginning of a city") << u"Long"_qs << QString();
        QTest::newRow("a later word of a city") << u"beach"_qs << QString();
        QTest::newRow("wrong state") << u"Long Beach, NY"_qs << QString();
        QTest::newRow("no place") << u"cardiology"_qs << QString();
        QTest::newRow("not a place keyword") << u"heart & lung"_qs << QString();
    }

    void placeIn()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, label);
        const std::optional<Place> named = PlaceKeyword(keyword).placeIn(places);
        // No match is turned into an empty label. That stays unambiguous because every place in
        // the list has a label.
        QCOMPARE(named ? named->label() : QString(), label);
    }
};

QTEST_GUILESS_MAIN(tst_PlaceKeyword)
#include "tst_PlaceKeyword.moc"
