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
