/*
 * Pins the exact output of cleanAddress(), percentEncode() and numberText(). Each function has a
 * pair of slots: the _data() one fills a table of named rows, and Qt Test runs its partner once
 * per row, where QFETCH reads the columns by name and QCOMPARE checks the result. The rows share
 * no state, so they can be added or reordered freely.
 */
#include "core/util/TextHelpers.h"

#include <QtTest>

using namespace vozurive;

class tst_TextHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hyphen with blanks")
            << u"Central Clinic - Main Campus"_qs << u"Central Clinic\nMain Campus"_qs;
        QTest::newRow("en dash with blanks") << u"A \u2013 B"_qs << u"A\nB"_qs;
        // The input holds a slash and the letter n, two ordinary characters, which together become
        // one line break.
        QTest::newRow("written-out line break") << u"Suite 4/nFloor 2"_qs << u"Suite 4\nFloor 2"_qs;
        QTest::newRow("hyphen inside a word") << u"Long-Term Care"_qs << u"Long-Term Care"_qs;
        QTest::newRow("dash with one blank") << u"A -B \u2013C"_qs << u"A -B \u2013C"_qs;
        QTest::newRow("no trimming") << u" x "_qs << u" x "_qs;
    }

    void cleanAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The qualified name is needed: inside the class, the slot of the same name hides the
        // function.
        QCOMPARE(vozurive::cleanAddress(text), expected);
    }

    void percentEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unreserved") << u"AZaz09-_.!~*'()"_qs << u"AZaz09-_.!~*'()"_qs;
        QTest::newRow("blank") << u"heart care"_qs << u"heart%20care"_qs;
        QTest::newRow("ampersand and hash") << u"a&b=c#d"_qs << u"a%26b%3Dc%23d"_qs;
        // Escapes are made per UTF-8 byte, so this one character gives two of them.
        QTest::newRow("utf-8") << u"é"_qs << u"%C3%A9"_qs;
        QTest::newRow("slash, plus, percent") << u"/+%"_qs << u"%2F%2B%25"_qs;
    }

    void percentEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(vozurive::percentEncode(text), expected);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("longitude") << -118.18131 << u"-118.18131"_qs;
        QTest::newRow("latitude") << 33.78091 << u"33.78091"_qs;
        QTest::newRow("whole number") << 100.0 << u"100.0"_qs;
        QTest::newRow("shortest form") << 0.1 << u"0.1"_qs;
        // Never in exponent form, even where that would be shorter.
        QTest::newRow("large whole number") << 100000.0 << u"100000.0"_qs;
        QTest::newRow("small fraction") << 0.0001 << u"0.0001"_qs;
        QTest::newRow("tiny fraction") << -1e-7 << u"-0.0000001"_qs;
        // This value lies beyond the 64-bit integers, so a cast to qint64 could not produce the
        // digits.
        QTest::newRow("past the integers") << 1e21 << u"1000000000000000000000.0"_qs;
        QTest::newRow("zero") << 0.0 << u"0.0"_qs;
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vozurive::numberText(value), expected);
        // The qint64 argument picks the integer form, which adds no ".0".
        QCOMPARE(vozurive::numberText(qint64(5000)), u"5000"_qs);
    }
};

QTEST_GUILESS_MAIN(tst_TextHelpers)
#include "tst_TextHelpers.moc"
