/*
 * Captures what the logger emits and compares it with exact text, escape sequences included.
 * SearchMatchesState supplies a log call and a throw from a known member, so the caller suffix,
 * the error entry and the stack trace can be checked by name. Path shortening, the suffix and the
 * colour table are also tested on their own with rows of input and expected text. Where log output
 * is checked, the LogCapture has to exist before the logging call, because the checks read its
 * entries afterwards.
 */
#include "core/json/JsonReadError.h"
#include "core/log/AnsiColors.h"
#include "core/log/CustomLogger.h"
#include "core/log/SourcePath.h"
#include "core/log/VozuriveError.h"
#include "support/LogCapture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vozurive;

// QTest columns store their values as QVariant, so the call site type has to be declared to the
// meta-type system before callerSuffix_data adds a column of it. The macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(vozurive::CustomLogger::CallSite)

namespace vozurive {

using namespace Qt::StringLiterals;
// Stands in for an application class so the suffix can be checked with a known member name.
struct SearchMatchesState
{
    // The location is taken once and used both for the log call and as the result. A second
    // current() would give another line or column, and the caller could no longer rebuild the
    // expected text.
    static SourceLocation initState()
    {
        const auto here = SourceLocation::current();
        clog().info(u"hello"_s, here);
        return here;
    }
    static void fail() { throw JsonReadError(u"\"distance\": bad"_s); }
};
} // namespace vozurive

class tst_CustomLogger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A build through ccache, or with a file prefix map as package builds use, names sources
    // relative to its build folder; the log names the program's own files alike either way.
    void sourcePaths_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // The steps up are dropped and the leading src/ becomes ./lib/, so this row and the next
        // give the same form whichever folder the compiler was started from.
        QTest::newRow("relative to the build folder")
            << u"../../../src/app/main.cpp"_s << u"./lib/app/main.cpp"_s;
        QTest::newRow("relative to the checkout")
            << u"src/ui/shell/MyApp.cpp"_s << u"./lib/ui/shell/MyApp.cpp"_s;
        // Outside src/ only the steps up are removed; there is no ./lib/ prefix.
        QTest::newRow("a test's file") << u"../../tests/ui/tst_MyApp.cpp"_s << u"tests/ui/tst_MyApp.cpp"_s;
        QTest::newRow("a library's header")
            << u"/usr/include/c++/12/bits/stl_vector.h"_s << u"/usr/include/c++/12/bits/stl_vector.h"_s;
        QTest::newRow("unknown") << QString() << QString();
    }

    void sourcePaths()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QCOMPARE(sourcePath(file), shown);
    }

    void traceAndDebugWriteNothing()
    {
        test::LogCapture capture;
        clog().trace(u"t"_s);
        clog().debug(u"d"_s);
        QVERIFY(capture.entries().isEmpty());
    }

    void infoLineHasExactBytes()
    {
        test::LogCapture capture;
        const SourceLocation site = SearchMatchesState::initState();
        // The count is checked first because a failed QCOMPARE leaves the test, so first() below
        // is not called on an empty list.
        QCOMPARE(capture.entries().size(), 1);
        // The caller lies in a test file outside src/, so its absolute path is kept.
        const QString expected = u"\x1b[95mhello\x1b[0m\x1b[90m => SearchMatchesState::initState ("_qs
            + QStringLiteral(__FILE__) + u":%1:%2)\x1b[0m"_qs.arg(site.line()).arg(site.column());
        QCOMPARE(capture.entries().first(), expected);
    }

    void callerSuffix_data()
    {
        using CallSite = CustomLogger::CallSite;
        QTest::addColumn<CallSite>("caller");
        QTest::addColumn<QString>("suffix");
        // The relative path is appended without a separator, so the macro's value has to end in a
        // slash for the file to count as lying below the root.
        const QString root = QStringLiteral(VOZURIVE_SOURCE_ROOT);
        QTest::newRow("application file")
            << CallSite { u"SearchMatchesState::initState"_qs, root + u"ui/search/SearchMatches.cpp"_qs, 40,
                          5 }
            << u" => SearchMatchesState::initState (./lib/ui/search/SearchMatches.cpp:40:5)"_qs;
        QTest::newRow("outside the application")
            << CallSite { u"f"_qs, u"/usr/include/x.h"_qs, 7, 2 } << u" => f (/usr/include/x.h:7:2)"_qs;
        // Column 0 means unknown and is left out, giving :7 and not :7:0. The blank inside the
        // file name stays.
        QTest::newRow("no column") << CallSite { u"f"_qs, u"a b.cpp"_qs, 7, 0 } << u" => f (a b.cpp:7)"_qs;
        QTest::newRow("no line") << CallSite { u"f"_qs, u"x.cpp"_qs, 0, 0 } << u" => f (x.cpp)"_qs;
        QTest::newRow("only the last blank becomes a colon")
            << CallSite { u"f"_qs, u"my dir/x.cpp"_qs, 3, 1 } << u" => f (my dir/x.cpp:3:1)"_qs;
        // Without a file the whole parenthesis goes, not just its content.
        QTest::newRow("no location") << CallSite { u"f"_qs, QString(), 0, 0 } << u" => f"_qs;
    }

    void callerSuffix()
    {
        QFETCH(CustomLogger::CallSite, caller);
        QFETCH(QString, suffix);
        QCOMPARE(CustomLogger::callerSuffix(caller), suffix);
    }

    void memberNameDropsReturnTypeParametersAndNamespace()
    {
        const auto site = CustomLogger::CallSite::from(SourceLocation::current());
        QCOMPARE(site.member, u"tst_CustomLogger::memberNameDropsReturnTypeParametersAndNamespace"_qs);
        // How a compiler spells a lambda inside a function's signature varies, so only the
        // enclosing member at the start is compared.
        const auto lambdaSite = [] { return CustomLogger::CallSite::from(SourceLocation::current()); }();
        QVERIFY2(lambdaSite.member.startsWith(
                     u"tst_CustomLogger::memberNameDropsReturnTypeParametersAndNamespace"_qs),
                 qPrintable(lambdaSite.member));
    }

    void errorWritesLineThenStackTrace()
    {
        test::LogCapture capture;
        try {
            SearchMatchesState::fail();
        } catch (const std::exception &error) {
            // The call is made in this test, yet the entry is expected to name
            // SearchMatchesState::fail: the place comes from the error that is passed along, not
            // from the line that logs it.
            clog().error(u"Reading failed "_s + QString::fromUtf8(error.what()), error);
        }
        QCOMPARE(capture.entries().size(), 2);
        const QString line = capture.entries().at(0);
        QVERIFY(line.startsWith(
            u"\x1b[91mReading failed \"distance\": bad\x1b[0m\x1b[90m => SearchMatchesState::fail ("_qs));
        // The error's own text follows on an indented line, even though the message above already
        // contains it.
        QVERIFY(line.contains(u"\n  error: \"distance\": bad"_qs));
        const QString trace = capture.entries().at(1);
        QVERIFY(trace.startsWith(u"\x1b[91m#0"_qs));
        QVERIFY(trace.endsWith(u"\x1b[0m"_qs));
    }

    // The frames of our own code name their functions and source lines: where the error was raised
    // and the program's own file, below the source root, as "./lib/…" like the log lines.
    void stackTraceNamesOwnFunctionsAndPlaces()
    {
        // Declared outside the try block so that it outlives the error. If nothing were thrown it
        // would stay empty and the first check would fail.
        QString trace;
        try {
            SearchMatchesState::fail();
        } catch (const VozuriveError &error) {
            trace = error.stackTrace().text();
        }
        // Unlike the log suffix, a frame keeps the namespace and the parentheses.
        QVERIFY2(trace.contains(u"vozurive::SearchMatchesState::fail()"_qs), qPrintable(trace));
        QVERIFY2(trace.contains(u"(./lib/core/log/VozuriveError.cpp:"_qs), qPrintable(trace));
        // The dot does not match a line break, so function and source line must stand in the same
        // frame; the path before the file name may be anything.
        const QRegularExpression ownFrame(
            u"SearchMatchesState::fail\\(\\) \\(.*tst_CustomLogger\\.cpp:\\d+\\)"_qs);
#if defined(__SANITIZE_ADDRESS__)
        // In the unoptimised AddressSanitizer build libbacktrace finds no source line for functions
        // defined in a class body (addr2line does); the names are still there.
        QEXPECT_FAIL("", "no source line for inline functions in the sanitizer build", Continue);
#endif
        QVERIFY2(trace.contains(ownFrame), qPrintable(trace));
        // No bare offsets for the frames of our own code at the top.
        QVERIFY2(!trace.section(u'\n', 0, 2).contains(u"(+0x"_qs), qPrintable(trace));
    }

    void ansiColors_data()
    {
        QTest::addColumn<Argb>("color");
        QTest::addColumn<QString>("sequence");
        // The accent is not always the brighter code: red accent gives 31 and red 91, while yellow
        // gives 33 and yellow accent 93.
        QTest::newRow("red accent") << Palette::redAccent << u"\x1b[31m"_qs;
        QTest::newRow("red") << Palette::red << u"\x1b[91m"_qs;
        QTest::newRow("green") << Palette::green << u"\x1b[92m"_qs;
        QTest::newRow("green accent") << Palette::greenAccent << u"\x1b[92m"_qs;
        QTest::newRow("yellow") << Palette::yellow << u"\x1b[33m"_qs;
        QTest::newRow("yellow accent") << Palette::yellowAccent << u"\x1b[93m"_qs;
        QTest::newRow("blue") << Palette::blue << u"\x1b[94m"_qs;
        QTest::newRow("purple") << Palette::purple << u"\x1b[95m"_qs;
        QTest::newRow("white54") << Palette::white54 << u"\x1b[97m"_qs;
        QTest::newRow("black") << Palette::black << u"\x1b[30m"_qs;
        QTest::newRow("black54") << Palette::black54 << u"\x1b[90m"_qs;
        QTest::newRow("grey") << Palette::grey << u"\x1b[90m"_qs;
        // An unlisted colour gives an empty sequence; no nearest colour is chosen.
        QTest::newRow("not in palette") << Argb(0xFF123456) << QString();
    }

    void ansiColors()
    {
        QFETCH(Argb, color);
        QFETCH(QString, sequence);
        QCOMPARE(toAnsiColor(color), sequence);
    }

    void colorizeWrapsWithReset()
    {
        QCOMPARE(colorize(u"x"_s, Palette::cyan), u"\x1b[96mx\x1b[0m"_qs);
    }

    void levelText()
    {
        // The text carries the type name before the level, so output that includes it changes if
        // the prefix does.
        QCOMPARE(toString(LogLevel::info), u"LogLevel.info"_s);
        QCOMPARE(toString(LogLevel::trace), u"LogLevel.trace"_s);
    }
};

QTEST_GUILESS_MAIN(tst_CustomLogger)
#include "tst_CustomLogger.moc"
