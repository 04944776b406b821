/*
 * Checks that a phone number is cut down to its ASCII digits and given dashes after the third and
 * the sixth, with one table row per input.
 */
#include "core/util/PhoneFormatter.h"

#include <QtTest>

using namespace vozurive;

class tst_PhoneFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatPhoneNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ten plain digits") << u"5625550100"_qs << u"562-555-0100"_qs;
        QTest::newRow("country code and parentheses") << u"+1 (562) 555-0100"_qs << u"562-555-0100"_qs;
        QTest::newRow("dots") << u"562.555.0100"_qs << u"562-555-0100"_qs;
        // Only "+1" counts as a country code, so this 1 stays and the eleven digits split into
        // 156, 255 and 50100.
        QTest::newRow("leading 1 without plus") << u"1-562-555-0100"_qs << u"156-255-50100"_qs;
        QTest::newRow("every +1 removed") << u"+1562+1555+10100"_qs << u"562-555-0100"_qs;
        // Six digits already bring the second dash, even with nothing to follow it.
        QTest::newRow("exactly six digits") << u"123456"_qs << u"123-456-"_qs;
        QTest::newRow("extension digits kept") << u"562-555-0100 x12"_qs << u"562-555-010012"_qs;
        QTest::newRow("fewer than six digits") << u"ext. 123"_qs << u"123"_qs;
        // A null QString equals an empty one, so either result passes.
        QTest::newRow("no digits") << u"call us"_qs << QString();
        // U+0663 is an Arabic-Indic digit, which a Unicode-wide digit test would keep.
        QTest::newRow("other scripts' digits dropped") << u"562\u0663555\u06630100"_qs << u"562-555-0100"_qs;
    }

    void formatPhoneNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, expected);
        QCOMPARE(PhoneFormatter::formatPhoneNumber(number), expected);
    }
};

QTEST_GUILESS_MAIN(tst_PhoneFormatter)
#include "tst_PhoneFormatter.moc"
