/*
 * Writes values through JsonWriter, builds the same values as a Json tree and compares the two
 * texts. The string and double tests are data-driven: QTest runs each once per row of the slot
 * with the same name and _data at its end. The last test writes one nested object to check commas,
 * nulls and ready-made pieces together. take() hands over the finished text and leaves the writer
 * empty, so one writer can serve several texts in turn.
 */
#include "text/JsonWriter.h"
#include "text/ServiceJson.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace vozurive::service;

// The service writes its answers as text with JsonWriter; clients read them as JSON, and the answers
// must stay what Json::dump() gave before, byte for byte.
class tst_JsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void textsAreEscapedLikeDump_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain, longer than a word") << QByteArray("Reduvazo Medical Group - Signal Hill");
        QTest::newRow("quote and backslash") << QByteArray(R"(say "hi" \ bye)");
        QTest::newRow("named control characters") << QByteArray("a\bb\fc\nd\re\tf");
        QTest::newRow("other control characters") << QByteArray("\x01\x1f\x7f", 3);
        // The length is given because the text would otherwise end at the nul.
        QTest::newRow("nul inside") << QByteArray("ab\0cd", 5);
        // An escape at every position of an eight-byte word, and right after one.
        QTest::newRow("escape at the end of a word") << QByteArray("1234567\"89abcdef\"");
        // Eight digits fill the first word, so the backslash is the first byte of the second.
        // Eight plain bytes then follow before the next escape.
        QTest::newRow("escape at the start of a word") << QByteArray("12345678\\abcdefgh\n");
        QTest::newRow("accents and symbols") << QByteArray("Peña Ramírez – café ☕ 😀 0123456789");
        // Holds the neighbours of the quote and the backslash, and the space, which comes right
        // after the last control character 0x1f.
        QTest::newRow("bytes just around the escape range") << QByteArray(" !\"#[\\]^_`{|}~ 1f \x1f");
    }

    void textsAreEscapedLikeDump()
    {
        QFETCH(QByteArray, text);
        // Built with its length, so that a nul inside the text is kept.
        const std::string plain(text.constData(), size_t(text.size()));
        JsonWriter writer;
        writer.value(plain);
        QCOMPARE(QByteArray::fromStdString(writer.take()), QByteArray::fromStdString(Json(plain).dump()));
        writer.beginObject();
        // The same text is tried as a key, since keys need the same escaping as values.
        writer.textKey(plain).value(1);
        writer.endObject();
        QCOMPARE(QByteArray::fromStdString(writer.take()),
                 QByteArray::fromStdString(Json { { plain, 1 } }.dump()));
    }

    void doublesAreWrittenLikeDump_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("whole") << 2.0;
        QTest::newRow("zero") << 0.0;
        // Compares equal to 0.0 as a number, so only the written text can show a lost sign.
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("distance") << 13.45;
        QTest::newRow("coordinate whose shortest digits differ") << -119.31982000000001;
        QTest::newRow("tiny") << 1e-7;
        QTest::newRow("huge") << 1e300;
        // JSON has no form for this or for infinity, so the writer must use whatever dump() puts
        // in their place.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }

    void doublesAreWrittenLikeDump()
    {
        QFETCH(double, number);
        JsonWriter writer;
        writer.value(number);
        QCOMPARE(QByteArray::fromStdString(writer.take()), QByteArray::fromStdString(Json(number).dump()));
    }

    void nestedValuesAreSeparatedLikeDump()
    {
        JsonWriter writer;
        writer.beginObject();
        writer.member("count", 3);
        // This is 2^53 + 1, which a double cannot hold: a detour through double would write
        // 9007199254740992.
        writer.member("big", int64_t(9007199254740993));
        writer.member("rows", size_t(500));
        writer.member("open", true);
        writer.member("missing", std::optional<double>());
        writer.member("rating", std::optional<double>(4.5));
        // An empty text is written as null, not as "".
        writer.textOrNull("fax", "");
        writer.textOrNull("phone", "5625550100");
        writer.key("names");
        writer.beginArray();
        writer.value("A");
        // Empty containers in the middle of the array check that a comma follows a closed one and
        // that none appears inside.
        writer.beginArray();
        writer.endArray();
        writer.beginObject();
        writer.endObject();
        // The pieces become one string, "geo:33.78,-118.18".
        writer.text("geo:", "33.78", ",", "-118.18");
        // Goes in unchanged, without quotes or escapes, but still needs the comma before it.
        writer.raw(R"({"pre":"written"})");
        writer.endArray();
        writer.endObject();

        // Members are listed in the order they were written. The texts can only match if dump()
        // keeps that order, as "count" comes before "big".
        const Json expected = {
            { "count", 3 },
            { "big", int64_t(9007199254740993) },
            { "rows", 500 },
            { "open", true },
            { "missing", nullptr },
            { "rating", 4.5 },
            { "fax", nullptr },
            { "phone", "5625550100" },
            { "names", { "A", Json::array(), Json::object(), "geo:33.78,-118.18", { { "pre", "written" } } } }
        };
        const std::string written = writer.take();
        QCOMPARE(QByteArray::fromStdString(written), QByteArray::fromStdString(expected.dump()));
        QVERIFY(writer.take().empty());
    }
};

QTEST_GUILESS_MAIN(tst_JsonWriter)
#include "tst_JsonWriter.moc"
