/*
 * Checks how deeply nested text is measured and how an answer becomes a document. The two kinds of
 * bad input end differently: text nested past the limit throws JsonReadError, while text that is
 * not JSON throws nothing and yields a document whose isJson() is false.
 */
#include "core/json/JsonParse.h"

#include <QtTest>

using namespace vozurive;

class JsonParseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nestingDepth_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("depth");
        QTest::newRow("scalar") << QByteArray("12") << 0;
        // Siblings do not add up: the object is level one, and the empty list and empty object
        // beside each other are both level two.
        QTest::newRow("flat object") << QByteArray("{\"a\": 1, \"b\": [], \"c\": {}}") << 2;
        QTest::newRow("brackets inside strings") << QByteArray("{\"a\": \"[[[{{{\", \"b\": [\"]]]\"]}") << 2;
        // The text is ["a\"[[[", [1]]. The escaped quote leaves the string open, so its three
        // brackets are not counted.
        QTest::newRow("escaped quote inside a string") << QByteArray("[\"a\\\"[[[\", [1]]") << 2;
        // Here the backslash is itself escaped, so the next quote does close the string and the
        // brackets after it count.
        QTest::newRow("escaped backslash ends the string") << QByteArray("[\"a\\\\\", [[1]]]") << 3;
        // Counting ends one level past the limit, enough to know the text is too deep.
        QTest::newRow("stops past the limit") << QByteArray(100000, '[') << json::maxDepth + 1;
    }

    void nestingDepth()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, depth);
        QCOMPARE(json::nestingDepth(std::string_view(text.constData(), std::size_t(text.size()))), depth);
    }

    void refusesDeepTextBeforeBuildingIt_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << json::maxDepth << true;
        QTest::newRow("one past the limit") << json::maxDepth + 1 << false;
        // Deep enough to overflow the stack when copied, were it ever built.
        QTest::newRow("100,000 levels") << 100000 << false;
    }

    void refusesDeepTextBeforeBuildingIt()
    {
        QFETCH(int, depth);
        QFETCH(bool, read);
        // The object is one level and the lists supply the rest: a depth of 3 gives {"a":[[1]]}.
        const std::string text = "{\"a\":" + std::string(std::size_t(depth - 1), '[') + "1"
            + std::string(std::size_t(depth - 1), ']') + "}";
        if (read) {
            const json::Document document = json::parseAnswer(QByteArray::fromStdString(text));
            QVERIFY(document.root().isObject());
            const Json copy = document.root().toJson(); // copying nests as deep as the value
            QCOMPARE(copy, Json::parse(text));
        } else {
            try {
                json::parseAnswer(QByteArray::fromStdString(text));
                QFAIL("the deep answer was read");
            } catch (const JsonReadError &error) {
                // The limit is spelled out in this text, so changing json::maxDepth means changing
                // it here too.
                QCOMPARE(error.message(), u"the answer is nested deeper than 512 levels"_qs);
            }
        }
    }

    void textThatIsNotJsonIsDiscarded()
    {
        QVERIFY(!json::parseAnswer("<html>").isJson());
        QVERIFY(!json::parseAnswer("").isJson());
        QVERIFY(!json::parseAnswer("{\"a\": [1, 2}").isJson());
        // Numbers past a double's range are refused, as nlohmann refuses them; a whole number past 64
        // bits is read as a double.
        QVERIFY(!json::parseAnswer("[1e400]").isJson());
        // The same size as 1e400, but written out as a whole number; with 300 zeros, as below, it
        // still fits a double.
        QVERIFY(!json::parseAnswer("[1" + QByteArray(400, '0') + "]").isJson());
        QVERIFY((*json::parseAnswer("[1" + QByteArray(300, '0') + "]").root().begin()).isFloating());
        // What is left of text that is not JSON reads as an unreadable value.
        QCOMPARE(json::parseAnswer("[1] 2").root().type(), json::Value::Type::unreadable);
    }
};

QTEST_GUILESS_MAIN(JsonParseTest)
#include "tst_JsonParse.moc"
