#include "core/json/JsonReader.h"

#include <QtTest>

using namespace vozurive;
using namespace vozurive::json;

class tst_JsonReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWellTypedValues()
    {
        const Json object =
            Json::parse(R"({"t":"x","d":2.0,"e":1e3,"i":2,"b":false,"l":["a","b"],"o":{},"n":null})");
        QCOMPARE(requiredText(object, "t"), u"x"_qs);
        QCOMPARE(requiredDouble(object, "d"), 2.0);
        QCOMPARE(requiredDouble(object, "e"), 1000.0);
        QCOMPARE(requiredInt(object, "i"), qint64(2));
        QCOMPARE(requiredBool(object, "b"), false);
        QCOMPARE(textList(object, "l"), (QStringList { u"a"_qs, u"b"_qs }));
        QVERIFY(optionalObject(object, "o") != nullptr);
        QCOMPARE(optionalText(object, "n"), std::nullopt);
        QCOMPARE(optionalDouble(object, "missing"), std::nullopt);
        QCOMPARE(textList(object, "n"), QStringList());
        QCOMPARE(optionalNumber(object, "i"), std::optional<double>(2.0));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("integer in a double") << R"({"distance":2})"
                                             << R"("distance": expected a double, got integer 2)";
        QTest::newRow("double in an integer") << R"({"count":2.0})"
                                              << R"("count": expected an integer, got double 2.0)";
        QTest::newRow("missing required") << R"({})"
                                          << R"("distance": missing required double)";
        QTest::newRow("null required") << R"({"distance":null})"
                                       << R"("distance": missing required double)";
        QTest::newRow("number as text") << R"({"npi":5})"
                                        << R"("npi": expected a text, got integer 5)";
        QTest::newRow("text as boolean") << R"({"flag":"true"})"
                                         << R"("flag": expected a boolean, got text "true")";
        QTest::newRow("number in a text list") << R"({"specialties":["a",3]})"
                                               << R"("specialties": expected a list of texts, got integer 3)";
        QTest::newRow("object as list") << R"({"items":{}})"
                                        << R"("items": expected a list, got an object)";
    }

    void failures()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        const Json object = Json::parse(body.toStdString());
        const std::string key = message.section(u'"', 1, 1).toStdString();
        try {
            if (key == "distance")
                requiredDouble(object, key);
            else if (key == "count")
                requiredInt(object, key);
            else if (key == "npi")
                optionalText(object, key);
            else if (key == "flag")
                optionalBool(object, key);
            else if (key == "specialties")
                textList(object, key);
            else
                optionalList(object, key);
            QFAIL("no error raised");
        } catch (const JsonReadError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void integersOutside64BitsAreTypeErrors()
    {
        const Json object = Json::parse(
            R"({"big": 9223372036854775808, "max": 9223372036854775807, "min": -9223372036854775808})");
        QCOMPARE(optionalInt(object, "max"), std::optional(std::numeric_limits<qint64>::max()));
        QCOMPARE(optionalInt(object, "min"), std::optional(std::numeric_limits<qint64>::min()));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, optionalInt(object, "big"));
        QCOMPARE(int64Of(object["big"]), std::nullopt);
    }

    // No text read from an answer is longer than maxTextLength; a longer one ends in "…".
    void textsAreBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("short") << u"Cardiology"_qs << qsizetype(10);
        QTest::newRow("exactly the limit") << QString(maxTextLength, u'a') << maxTextLength;
        QTest::newRow("one over") << QString(maxTextLength + 1, u'a') << maxTextLength;
        QTest::newRow("a megabyte") << QString(1'000'000, u'a') << maxTextLength;
        QTest::newRow("wide characters") << QString(maxTextLength * 2, QChar(0x00E9)) << maxTextLength;
        // A pair of surrogates is never split at the cut.
        QTest::newRow("surrogate pairs")
            << QString::fromUcs4(std::u32string(maxTextLength, U'\U0001F600').c_str()) << maxTextLength - 1;
    }

    void textsAreBounded()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, length);
        Json object = Json::object();
        object["t"] = text.toStdString();
        object["l"] = Json::array({ text.toStdString() });
        for (const QString &read : { requiredText(object, "t"), textList(object, "l").constFirst() }) {
            QCOMPARE(read.size(), length);
            if (text.size() <= maxTextLength) {
                QCOMPARE(read, text);
            } else {
                QVERIFY(read.endsWith(u'…'));
                QVERIFY(text.startsWith(read.chopped(1)));
            }
        }
    }

    void optionalNullWritesBack()
    {
        QCOMPARE(orNull(std::optional<QString>()), Json(nullptr));
        QCOMPARE(orNull(std::optional<QString>(u"é"_qs)), Json("é"));
        QCOMPARE(orNull(std::optional<qint64>(3)).dump(), std::string("3"));
        QCOMPARE(orNull(std::optional<double>(3.0)).dump(), std::string("3.0"));
    }
};

QTEST_GUILESS_MAIN(tst_JsonReader)
#include "tst_JsonReader.moc"
