/*
 * Checks links of the form vozurive:kind/ID, which are parsed into a kind and an ID, written back
 * in one canonical form, or refused with a short reason. One table holds texts that must parse and
 * another those that must not. A third holds make, idError and parse to the same verdict on an ID,
 * so that a link built in code can also be read back.
 */
#include "core/export/RecordLink.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

class tst_RecordLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesValidLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("doctor") << u"vozurive:doctor/P-1001"_s << RecordKind::doctor << u"P-1001"_s
                                << u"vozurive:doctor/P-1001"_s;
        QTest::newRow("location") << u"vozurive:location/L_77.b"_s << RecordKind::location << u"L_77.b"_s
                                  << u"vozurive:location/L_77.b"_s;
        // The scheme is matched without regard to case and written back in lower case. The kind is
        // stricter: "Doctor" is refused in the other table.
        QTest::newRow("scheme in capitals")
            << u"VOZURIVE:doctor/42"_s << RecordKind::doctor << u"42"_s << u"vozurive:doctor/42"_s;
        // The escape %2d is decoded to a hyphen before the ID is stored, so the canonical form has
        // no escape left.
        QTest::newRow("percent-encoded ID") << u"vozurive:doctor/P%2d1001"_s << RecordKind::doctor
                                            << u"P-1001"_s << u"vozurive:doctor/P-1001"_s;
        QTest::newRow("one character")
            << u"vozurive:location/x"_s << RecordKind::location << u"x"_s << u"vozurive:location/x"_s;
        // This ID has exactly the greatest length allowed; the refusal table tries one character
        // more.
        const QString longest(RecordLink::maxIdLength, u'a');
        QTest::newRow("64 characters") << u"vozurive:doctor/"_s + longest << RecordKind::doctor << longest
                                       << u"vozurive:doctor/"_s + longest;
        QTest::newRow("dots inside") << u"vozurive:doctor/a..b"_s << RecordKind::doctor << u"a..b"_s
                                     << u"vozurive:doctor/a..b"_s;
    }

    void parsesValidLinks()
    {
        QFETCH(QString, text);
        QFETCH(RecordKind, kind);
        QFETCH(QString, id);
        QFETCH(QString, canonical);
        const RecordLink::Result result = RecordLink::parse(text);
        // A failed check leaves the slot here, so the link is dereferenced below only when there
        // is one, and the parser's own reason is printed.
        QVERIFY2(result.link, qPrintable(result.error));
        QVERIFY(result.error.isEmpty());
        QCOMPARE(toString(result.link->kind()), toString(kind));
        QCOMPARE(result.link->id(), id);
        QCOMPARE(result.link->toString(), canonical);

        // The written form reads back as the same link.
        const RecordLink::Result again = RecordLink::parse(result.link->toString());
        QVERIFY(again.link);
        QVERIFY(*again.link == *result.link);
        // Here make's optional is compared with the parsed one, so a refusal by make would fail
        // the check too.
        QVERIFY(RecordLink::make(kind, id) == result.link);
    }

    // The reason column holds just a piece of the expected message, enough to tell which rule
    // refused the text.
    void refusesOtherText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QString() << u"empty"_s;
        QTest::newRow("unknown kind") << u"vozurive:patient/1"_s << u"unknown kind \"patient\""_s;
        QTest::newRow("kind in capitals") << u"vozurive:Doctor/1"_s << u"unknown kind"_s;
        // A slash straight after the scheme makes the path absolute, so this is refused on that
        // ground rather than for an empty kind.
        QTest::newRow("no kind") << u"vozurive:/1"_s << u"host or an absolute path"_s;
        // Without a slash there is no ID at all; with the slash, in the next row, there is one but
        // it is empty. The two get different messages.
        QTest::newRow("kind alone") << u"vozurive:doctor"_s << u"names no ID"_s;
        QTest::newRow("empty ID") << u"vozurive:doctor/"_s << u"the ID is empty"_s;
        QTest::newRow("huge ID") << u"vozurive:doctor/"_s + QString(RecordLink::maxIdLength + 1, u'a')
                                 << u"longer than 64"_s;
        // Here the length of the whole text is the reason given, not that of the ID.
        QTest::newRow("huge text") << u"vozurive:doctor/"_s + QString(100000, u'a') << u"text is longer"_s;
        QTest::newRow("query") << u"vozurive:doctor/1?x=y"_s << u"query"_s;
        QTest::newRow("fragment") << u"vozurive:doctor/1#top"_s << u"fragment"_s;
        QTest::newRow("authority") << u"vozurive://doctor/1"_s << u"host"_s;
        QTest::newRow("extra segment") << u"vozurive:doctor/1/2"_s << u"more than a kind and an ID"_s;
        QTest::newRow("trailing slash") << u"vozurive:doctor/1/"_s << u"more than a kind and an ID"_s;
        QTest::newRow("http") << u"http://example.org/doctor/1"_s << u"scheme \"http\""_s;
        QTest::newRow("no scheme") << u"doctor/1"_s << u"no scheme"_s;
        // The decoded slash counts as a character of the ID, not as a separator, so the message is
        // about characters and not about an extra segment.
        QTest::newRow("encoded slash") << u"vozurive:doctor/a%2Fb"_s << u"only letters, digits"_s;
        QTest::newRow("encoded NUL") << u"vozurive:doctor/a%00"_s << u"encoded control"_s;
        // An escaped non-ASCII byte has its own message, while the same letter typed directly,
        // further down, falls under the rule on allowed characters.
        QTest::newRow("encoded UTF-8") << u"vozurive:doctor/Jos%C3%A9"_s << u"non-ASCII"_s;
        QTest::newRow("bad escape") << u"vozurive:doctor/a%2"_s << u"two hex digits"_s;
        QTest::newRow("non-hex escape") << u"vozurive:doctor/a%G1"_s << u"two hex digits"_s;
        QTest::newRow("NUL") << u"vozurive:doctor/1"_s + QChar(0) << u"control character"_s;
        // Text holding two links is refused as a whole; the first line isn't picked out.
        QTest::newRow("newline") << u"vozurive:doctor/1\nvozurive:doctor/2"_s << u"control character"_s;
        QTest::newRow("space") << u"vozurive:doctor/1 2"_s << u"space"_s;
        // Surrounding space isn't trimmed away.
        QTest::newRow("leading space") << u" vozurive:doctor/1"_s << u"space"_s;
        QTest::newRow("dot dot") << u"vozurive:doctor/.."_s << u"dots alone"_s;
        // %2E decodes to a dot, so the rule against IDs made of dots alone is applied after
        // decoding.
        QTest::newRow("encoded dot dot") << u"vozurive:doctor/%2E%2E"_s << u"dots alone"_s;
        QTest::newRow("non-ASCII letter") << u"vozurive:doctor/José"_s << u"only letters, digits"_s;
        QTest::newRow("backslash") << u"vozurive:doctor/..\\x"_s << u"only letters, digits"_s;
    }

    void refusesOtherText()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const RecordLink::Result result = RecordLink::parse(text);
        QVERIFY(!result.link);
        QVERIFY2(result.error.startsWith(u"Not a Vozurive link: "_s), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        // The message is one short line: nothing of a hostile text is echoed whole.
        QVERIFY(result.error.size() < 200);
        QVERIFY(!result.error.contains(u'\n') && !result.error.contains(QChar(0)));
    }

    void makeRefusesWhatParseRefuses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"L-77"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        // The percent sign itself is refused by make and idError, which take the ID as it stands.
        // In a link the same text decodes to "a/", which parse refuses as well.
        QTest::newRow("percent") << u"a%2F"_s << false;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("too long") << QString(RecordLink::maxIdLength + 1, u'1') << false;
    }

    void makeRefusesWhatParseRefuses()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(RecordLink::make(RecordKind::location, id).has_value(), valid);
        QCOMPARE(RecordLink::idError(id).isEmpty(), valid);
        // The ID is appended without escaping, so "a/b" becomes an extra segment and an empty ID
        // leaves the bare "vozurive:location/".
        QCOMPARE(RecordLink::parse(u"vozurive:location/"_s + id).link.has_value(), valid);
    }
};

QTEST_GUILESS_MAIN(tst_RecordLink)
#include "tst_RecordLink.moc"
