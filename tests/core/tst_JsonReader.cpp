/*
 * Exercises the typed JSON readers from two sides: on values that nlohmann has parsed, wrapped in
 * ParsedJson, and on raw bytes handed to parseAnswer. The readers get an object and a key and
 * return a value, an empty optional or a JsonReadError, whose message is compared in full in most
 * of the error tests. For numbers, escapes and repeated keys, the same bytes also go through
 * nlohmann's own parser, and both results must agree. Most tests come in pairs, where a function
 * ending in _data fills rows and its namesake runs once per row.
 */
#include "core/json/JsonParse.h"
#include "core/json/JsonReader.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using namespace vozurive::json;
using namespace Qt::StringLiterals;

// Qt Test finds the tests through the meta-object, so each one has to be a private slot. A slot
// whose name ends in _data is not run as a test but supplies the rows for the slot without that
// ending.
class tst_JsonReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWellTypedValues()
    {
        // The number spellings matter here. 2.0 and 1e3 are doubles because of the fraction and
        // the exponent, while 2 is an integer, and requiredDouble and requiredInt keep the two
        // kinds apart.
        const test::ParsedJson object(
            Json::parse(R"({"t":"x","d":2.0,"e":1e3,"i":2,"b":false,"l":["a","b"],"o":{},"n":null})"));
        QCOMPARE(requiredText(object, "t"), u"x"_qs);
        QCOMPARE(requiredDouble(object, "d"), 2.0);
        QCOMPARE(requiredDouble(object, "e"), 1000.0);
        QCOMPARE(requiredInt(object, "i"), qint64(2));
        QCOMPARE(requiredBool(object, "b"), false);
        QCOMPARE(textList(object, "l"), (QStringList { u"a"_qs, u"b"_qs }));
        QVERIFY(optionalObject(object, "o").has_value());
        // The optional readers treat null like a missing key, and textList turns null into an
        // empty list instead of an error.
        QCOMPARE(optionalText(object, "n"), std::nullopt);
        QCOMPARE(optionalDouble(object, "missing"), std::nullopt);
        QCOMPARE(textList(object, "n"), QStringList());
        // optionalNumber takes either kind and widens integer 2 to 2.0, where requiredDouble
        // refuses an integer.
        QCOMPARE(optionalNumber(object, "i"), std::optional<double>(2.0));
    }

    // Each row holds a body and the complete error text it must cause. The key quoted at the start
    // of the message also selects the reader in failures(), so a row with a new key may need a new
    // branch there.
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
        // A null gives the same message as a missing key, so a caller of a required reader cannot
        // tell the two apart.
        QTest::newRow("null required") << R"({"distance":null})"
                                       << R"("distance": missing required double)";
        QTest::newRow("number as text") << R"({"npi":5})"
                                        << R"("npi": expected a text, got integer 5)";
        QTest::newRow("text as boolean") << R"({"flag":"true"})"
                                         << R"("flag": expected a boolean, got text "true")";
        // The message names the key of the list and describes the element that failed, here the 3,
        // but gives no position.
        QTest::newRow("number in a text list") << R"({"specialties":["a",3]})"
                                               << R"("specialties": expected a list of texts, got integer 3)";
        QTest::newRow("object as list") << R"({"items":{}})"
                                        << R"("items": expected a list, got an object)";
        // A repeated key is read with its last value, also when that one is wrong or null.
        QTest::newRow("repeated key, last one wrongly typed")
            << R"({"distance":2.0,"distance":2})"
            << R"("distance": expected a double, got integer 2)";
        // The earlier 2.0 must not serve as a fallback: the last value is null, so the key counts
        // as missing.
        QTest::newRow("repeated key, last one null") << R"({"distance":2.0,"distance":null})"
                                                     << R"("distance": missing required double)";
    }

    void failures()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        const json::Document object = json::parseAnswer(body.toUtf8());
        // Splitting at the quotes makes field 0 the empty part before the first quote and field 1
        // the key. For "distance": expected a double, field 1 is distance, and quotes later in the
        // message do not disturb this.
        const std::string key = message.section(u'"', 1, 1).toStdString();
        try {
            // The reader decides which type the message asks for, so key and reader must match.
            // The last branch takes the remaining key, items, as a list.
            if (key == "distance")
                requiredDouble(object.root(), key);
            else if (key == "count")
                requiredInt(object.root(), key);
            else if (key == "npi")
                optionalText(object.root(), key);
            else if (key == "flag")
                optionalBool(object.root(), key);
            else if (key == "specialties")
                textList(object.root(), key);
            else
                optionalList(object.root(), key);
            // Reached only if the reader accepted the bad body. Without it such a row would pass
            // without having compared anything.
            QFAIL("no error raised");
        } catch (const JsonReadError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void integersOutside64BitsAreTypeErrors()
    {
        // The three numbers are 2^63, 2^63 - 1 and -2^63: one past the upper limit of qint64, then
        // the two limits themselves.
        const test::ParsedJson object(Json::parse(
            R"({"big": 9223372036854775808, "max": 9223372036854775807, "min": -9223372036854775808})"));
        QCOMPARE(optionalInt(object, "max"), std::optional(std::numeric_limits<qint64>::max()));
        QCOMPARE(optionalInt(object, "min"), std::optional(std::numeric_limits<qint64>::min()));
        // The number is neither wrapped to a negative value nor clamped to the maximum. The reader
        // throws, while int64Of reports the same case with an empty optional.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, optionalInt(object, "big"));
        QCOMPARE(int64Of(*object.root().find("big")), std::nullopt);
    }

    // Numbers keep the kind and the printed form that nlohmann gives the same text: integers that no
    // 64-bit integer holds become doubles, and error texts print numbers as nlohmann does.
    void numbersReadAsNlohmannReadsThem_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("described");
        // An empty optional in this column means that the number does not fit qint64 or is not an
        // integer, and that requiredInt has to throw.
        QTest::addColumn<std::optional<qint64>>("integer");
        QTest::newRow("integer") << QByteArray("2") << u"integer 2"_s << std::optional<qint64>(2);
        QTest::newRow("double") << QByteArray("2.0") << u"double 2.0"_s << std::optional<qint64>();
        QTest::newRow("exponent") << QByteArray("1E3") << u"double 1000.0"_s << std::optional<qint64>();
        // The sign of a zero written without a fraction is lost, because the number is stored as
        // an integer.
        QTest::newRow("negative zero") << QByteArray("-0") << u"integer 0"_s << std::optional<qint64>(0);
        QTest::newRow("smallest") << QByteArray("-9223372036854775808") << u"integer -9223372036854775808"_s
                                  << std::optional(std::numeric_limits<qint64>::min());
        // 2^64 - 1 is still described as an integer, since it fits 64 bits unsigned, yet it has no
        // qint64 value. Kind and range are therefore separate questions, and the next row, one
        // higher, changes the kind as well.
        QTest::newRow("largest unsigned") << QByteArray("18446744073709551615")
                                          << u"integer 18446744073709551615"_s << std::optional<qint64>();
        QTest::newRow("past 64 bits") << QByteArray("18446744073709551616")
                                      << u"double 1.8446744073709552e+19"_s << std::optional<qint64>();
        QTest::newRow("past 64 bits, negative")
            << QByteArray("-9223372036854775809") << u"double -9.223372036854776e+18"_s
            << std::optional<qint64>();
        // A double is printed with just enough digits to read back as the same double, so the 25
        // decimals written here shrink to 17.
        QTest::newRow("long fraction") << QByteArray("0.1234567890123456789012345")
                                       << u"double 0.12345678901234568"_s << std::optional<qint64>();
    }

    void numbersReadAsNlohmannReadsThem()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, described);
        QFETCH(std::optional<qint64>, integer);
        // The big integer also sits in a text and in a list, where it must stay as written.
        const QByteArray text = "{\"t\": \"" + number + "\", \"v\": " + number + ", \"l\": [" + number + "]}";
        // For the number 2.0 the parsed text is {"t": "2.0", "v": 2.0, "l": [2.0]}.
        const json::Document document = json::parseAnswer(text);
        QVERIFY(document.isJson());
        const Value value = *document.root().find("v");
        QCOMPARE(describe(value), described);
        // The fixed column pins the wording, and this comparison pins the agreement with nlohmann.
        // If a library update changed how numbers print, the two checks would show which side
        // moved.
        QCOMPARE(describe(value), describe(Json::parse(text.toStdString())["v"]));
        QCOMPARE(describe(*requiredList(document.root(), "l").begin()), described);
        // Digits between quotes are text and must come back unchanged, for example 1E3 and not
        // 1000.0.
        QCOMPARE(requiredText(document.root(), "t"), QString::fromUtf8(number));
        QCOMPARE(int64Of(value), integer);
        // nlohmann compares numbers by value across kinds, so 2 equals 2.0 here. The checks
        // through describe are the ones that tell integer from double.
        QCOMPARE(value.toJson(), Json::parse(number.toStdString()));
        if (integer) {
            QCOMPARE(requiredInt(document.root(), "v"), *integer);
        } else {
            // The error must describe the number in the same words as describe, so that
            // 18446744073709551615 is reported as an integer that was refused and not as a double.
            try {
                requiredInt(document.root(), "v");
                QFAIL("no error raised");
            } catch (const JsonReadError &error) {
                QCOMPARE(error.message(), u"\"v\": expected an integer, got "_s + described);
            }
        }
    }

    void textsAreUnescaped_data()
    {
        // The written column is the JSON literal with its quotes, and the text column is what the
        // reader must return.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray(R"("Long Beach")") << u"Long Beach"_s;
        QTest::newRow("escapes") << QByteArray(R"("a\"b\\c\/d\n\t")") << u"a\"b\\c/d\n\t"_s;
        QTest::newRow("escaped non-ASCII") << QByteArray(R"("Ru\u00edz")") << u"Ruíz"_s;
        QTest::newRow("UTF-8") << QByteArray("\"Ru\xc3\xadz \xe6\x97\xa5\"") << u"Ruíz 日"_s;
        // The two escapes form one code point: 0x10000 + 0x3D * 0x400 + 0x200 is 0x1F600. Decoding
        // them apart would leave two lone surrogates.
        QTest::newRow("surrogate pair") << QByteArray(R"("\ud83d\ude00")") << u"😀"_s;
        // The text has three characters. Code that treats it as a C string would stop after the a.
        QTest::newRow("NUL inside") << QByteArray(R"("a\u0000b")") << QString(u"a\0b"_s);
        QTest::newRow("empty") << QByteArray(R"("")") << QString();
    }

    // Each literal is read once as a member and once as a list element, and the whole document is
    // then compared with nlohmann's reading of the same bytes.
    void textsAreUnescaped()
    {
        QFETCH(QByteArray, written);
        QFETCH(QString, text);
        const json::Document document =
            json::parseAnswer("{\"t\": " + written + ", \"l\": [" + written + "]}");
        QCOMPARE(requiredText(document.root(), "t"), text);
        QCOMPARE(textList(document.root(), "l"), QStringList { text });
        QCOMPARE(document.root().toJson(), Json::parse(document.text().toStdString()));
    }

    void nullAndMissing()
    {
        const test::ParsedJson object(Json::parse(R"({"n": null, "o": {"n": null}})"));
        // Both keys must give the same results from the typed readers. Only find, checked after
        // the loop, separates them.
        for (const char *key : { "n", "missing" }) {
            QVERIFY(isAbsent(object, key));
            QCOMPARE(optionalText(object, key), std::nullopt);
            QCOMPARE(optionalInt(object, key), std::nullopt);
            QCOMPARE(optionalObject(object, key), std::nullopt);
            QCOMPARE(textList(object, key), QStringList());
            QVERIFY_THROWS_EXCEPTION(JsonReadError, requiredBool(object, key));
        }
        // Null is a value of its own where the raw value is asked for; a missing key is none.
        QVERIFY(object.root().find("n")->isNull());
        QCOMPARE(object.root().find("missing"), std::nullopt);
        QCOMPARE(object.root().find("o")->toJson(), Json::parse(R"({"n": null})"));
        // A key is looked up in the object only, not in the objects below it.
        QVERIFY(!isAbsent(object, "o"));
        // The inner object has just the key n, so a search that went back to the outer object
        // would wrongly find o.
        QCOMPARE(object.root().find("o")->find("o"), std::nullopt);
    }

    // A key written more than once counts with its last value, in the place where it first appears:
    // for the typed readers, for the fields of an object and for what is kept as JSON, as nlohmann
    // reads it for the JSON viewer.
    void repeatedKeys_data()
    {
        // The read column is the description of the value that must win, and fields lists the
        // members in iteration order as key=description.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("no repeat") << QByteArray(R"({"a": 1, "b": "x"})") << u"a"_s << u"integer 1"_s
                                   << QStringList { u"a=integer 1"_s, u"b=text \"x\""_s };
        // The winning 2 comes last in the text, but a stays ahead of b because the first
        // appearance sets the place.
        QTest::newRow("later value of another type")
            << QByteArray(R"({"a": "one", "b": [], "a": 2})") << u"a"_s << u"integer 2"_s
            << QStringList { u"a=integer 2"_s, u"b=a list"_s };
        QTest::newRow("three times") << QByteArray(R"({"k": 1, "j": true, "k": 2, "k": 3})") << u"k"_s
                                     << u"integer 3"_s
                                     << QStringList { u"k=integer 3"_s, u"j=boolean true"_s };
        QTest::newRow("null last") << QByteArray(R"({"a": 1, "a": null})") << u"a"_s << u"null"_s
                                   << QStringList { u"a=null"_s };
        QTest::newRow("null first") << QByteArray(R"({"a": null, "b": false, "a": "x"})") << u"a"_s
                                    << u"text \"x\""_s
                                    << QStringList { u"a=text \"x\""_s, u"b=boolean false"_s };
        QTest::newRow("empty key") << QByteArray(R"({"": 1, "": 2.5})") << QString() << u"double 2.5"_s
                                   << QStringList { u"=double 2.5"_s };
        // ab and ac have the same length and first byte, so comparing only those would merge them
        // and return 3 for ac.
        QTest::newRow("keys that differ in a later byte only")
            << QByteArray(R"({"ab": 1, "ac": 2, "ab": 3})") << u"ac"_s << u"integer 2"_s
            << QStringList { u"ab=integer 3"_s, u"ac=integer 2"_s };
        // Larger objects are checked for repeats another way than small ones.
        QByteArray many = "{";
        QStringList manyFields;
        // Writes k0 to k39, each with its own index as value. Every pair ends in a comma, so the
        // rows below must append one more pair to close the object. The expected value of k17 is
        // already the 100 from that last pair.
        for (int i = 0; i < 40; ++i) {
            many += "\"k" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ", ";
            manyFields.append(u"k"_s + QString::number(i) + u"=integer "_s
                              + QString::number(i == 17 ? 100 : i));
        }
        QTest::newRow("forty keys, one repeated at the end")
            << QByteArray(many + R"("k17": 100})") << u"k17"_s << u"integer 100"_s << manyFields;
        // Here the added key is k17x, which merely starts like k17. Thus k17 keeps its 17, and the
        // object has 41 distinct fields instead of 40.
        manyFields[17] = u"k17=integer 17"_s;
        QTest::newRow("forty keys, no repeat")
            << QByteArray(many + R"("k17x": 100})") << u"k17"_s << u"integer 17"_s
            << (manyFields + QStringList { u"k17x=integer 100"_s });
    }

    void repeatedKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, read);
        QFETCH(QStringList, fields);
        const json::Document document = json::parseAnswer(text);
        const json::Value object = document.root();
        const std::string name = key.toStdString();
        QVERIFY(object.find(name));
        QCOMPARE(describe(*object.find(name)), read);
        // Absence follows the last value: {"a": 1, "a": null} is absent, while null followed by a
        // text is not.
        QCOMPARE(isAbsent(object, name), read == u"null"_s);
        QStringList seen;
        for (const auto &[fieldKey, value] : object.fields())
            seen.append(toQString(fieldKey) + u'=' + describe(value));
        QCOMPARE(seen, fields);
        // The printed forms are compared because == would accept 2 for 2.0.
        QCOMPARE(object.toJson().dump(), Json::parse(text.toStdString()).dump());
        // Objects inside lists and objects read their repeats the same way.
        const json::Document nested = json::parseAnswer("[{\"o\": " + text + "}, " + text + "]");
        const json::Value inner = *(*nested.root().begin()).find("o");
        QCOMPARE(describe(*inner.find(name)), read);
        QCOMPARE(nested.root().toJson().dump(), Json::parse(nested.text().toStdString()).dump());
    }

    void longTextsAreCutInErrors()
    {
        const json::Document document =
            json::parseAnswer("{\"flag\": \"" + QByteArray(60, 'x') + "\", \"list\": [true]}");
        try {
            requiredBool(document.root(), "flag");
            QFAIL("no error raised");
        } catch (const JsonReadError &error) {
            // Of the 60 characters 40 are kept, and the ellipsis stands inside the closing quote.
            QCOMPARE(error.message(),
                     u"\"flag\": expected a boolean, got text \""_s + QString(40, u'x') + u"…\""_s);
        }
        QVERIFY_THROWS_EXCEPTION(JsonReadError, textList(document.root(), "list"));
    }

    // No text read from an answer is longer than maxTextLength; a longer one ends in "…".
    void textsAreBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("short") << u"Cardiology"_qs << qsizetype(10);
        QTest::newRow("exactly the limit") << QString(maxTextLength, u'a') << maxTextLength;
        // The ellipsis counts towards the limit, so maxTextLength - 1 characters of the original
        // remain.
        QTest::newRow("one over") << QString(maxTextLength + 1, u'a') << maxTextLength;
        QTest::newRow("a megabyte") << QString(1'000'000, u'a') << maxTextLength;
        // Lengths are in UTF-16 units. This letter takes two bytes in UTF-8 but one unit here, so
        // a limit counted in bytes would cut too early.
        QTest::newRow("wide characters") << QString(maxTextLength * 2, QChar(0x00E9)) << maxTextLength;
        // A pair of surrogates is never split at the cut.
        QTest::newRow("surrogate pairs")
            << QString::fromUcs4(std::u32string(maxTextLength, U'\U0001F600').c_str()) << maxTextLength - 1;
    }

    // Each text is read as a member and as a list element, since both paths must apply the limit.
    // With surrogate pairs, room for the ellipsis leaves maxTextLength - 1 units, which would end
    // inside a pair. One more unit is given up, and the result is maxTextLength - 1 long with the
    // ellipsis.
    void textsAreBounded()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, length);
        Json object = Json::object();
        object["t"] = text.toStdString();
        object["l"] = Json::array({ text.toStdString() });
        const test::ParsedJson parsed(object);
        for (const QString &read : { requiredText(parsed, "t"), textList(parsed, "l").constFirst() }) {
            QCOMPARE(read.size(), length);
            if (text.size() <= maxTextLength) {
                QCOMPARE(read, text);
            } else {
                QVERIFY(read.endsWith(u'…'));
                // Without the ellipsis the rest must be an unchanged beginning of the original.
                QVERIFY(text.startsWith(read.chopped(1)));
            }
        }
    }

    void optionalNullWritesBack()
    {
        QCOMPARE(orNull(std::optional<QString>()), Json(nullptr));
        QCOMPARE(orNull(std::optional<QString>(u"é"_qs)), Json("é"));
        // The numbers are compared as printed text, because nlohmann holds 3 and 3.0 equal. A
        // double must keep its fraction, or requiredDouble would refuse it when read back.
        QCOMPARE(orNull(std::optional<qint64>(3)).dump(), std::string("3"));
        QCOMPARE(orNull(std::optional<double>(3.0)).dump(), std::string("3.0"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_JsonReader)
#include "tst_JsonReader.moc"
