// The service's compressed answers, decompressed by zlib: deflate streams joined after an
// open-ended one, members spliced around a changed duration, the cache of members by request (an
// answer that differs elsewhere is compressed anew) and its budget.
#include "GzipReading.h"
#include "http/Deflate.h"
#include "http/GzipAnswerCache.h"
#include "http/SplicedGzip.h"

#include <QtTest>

#include <random>

using namespace vozurive;
using service::GzipAnswerCache;
using service::SplicedGzip;

namespace {

// The text of a whole raw deflate stream, decompressed by zlib; none unless it ends exactly.
std::optional<std::string> inflated(const std::string &stream)
{
    z_stream z {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = uInt(stream.size());
    std::string text;
    int result = Z_OK;
    while (result == Z_OK) {
        char chunk[65536];
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - z.avail_out);
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? std::optional(text) : std::nullopt;
}

// Rows of a search answer, the same for the same arguments: names from a few words (which deflate
// shortens well), or random bytes that it cannot shorten (stored blocks).
std::string rows(size_t count, bool random, unsigned seed = 1)
{
    static const char *words[] = { "Maria", "Chen", "Lopez", "cardiology", "Long Beach", "Pine Ave", "MD" };
    std::mt19937 generator(seed);
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += i == 0 ? "{" : ",{";
        text += "\"id\":\"" + std::to_string(generator() % 100000) + "\",\"name\":\"";
        for (int word = 0; word < 3; ++word)
            text += std::string(words[generator() % 7]) + " ";
        text += "\",\"distance\":" + std::to_string(generator() % 5000) + ",\"photo\":\"";
        for (int byte = 0; random && byte < 400; ++byte)
            text += char(generator() % 256);
        text += "\"}";
    }
    return text;
}

// An answer's text before the duration's value and after it.
struct Shape
{
    std::string before;
    std::string after;
};

const std::vector<std::string> &durations()
{
    // As the service writes them ("%.3f ms"), of several lengths, none, and the longest that is
    // spliced in.
    static const std::vector<std::string> all {
        "0.021 ms", "12.345 ms", "123456.789 ms",
        "",         "9.000 ms",  std::string(SplicedGzip::maxPieceLength, '7')
    };
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class GzipAnswersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Streams of every length up to a few hundred bytes, and some long ones, end in each of the
    // eight bit positions of their last byte: each is joined to a stored block and further streams.
    void openStreamsJoinOthers()
    {
        const std::string text = rows(8, false) + rows(2, true);
        std::vector<size_t> lengths;
        for (size_t length = 0; length <= 600; ++length)
            lengths.push_back(length);
        lengths.insert(lengths.end(), { 5000, 70000, text.size() });
        for (const size_t length : lengths) {
            const std::string first = text.substr(0, length);
            const std::string second = text.substr(text.size() / 3, length / 2);
            std::string stream;
            service::appendDeflated(stream, first);
            service::leaveOpen(stream, 0);
            service::appendStoredBlock(stream, "1.5 ms");
            const size_t secondStart = stream.size();
            service::appendDeflated(stream, second);
            service::leaveOpen(stream, secondStart);
            service::appendDeflated(stream, "}");
            QCOMPARE(inflated(stream), std::optional(first + "1.5 ms" + second + "}"));
        }
    }

    void notAWholeStreamIsRefused_data()
    {
        QTest::addColumn<std::string>("stream");
        std::string whole;
        service::appendDeflated(whole, rows(20, false));
        QTest::newRow("cut short") << whole.substr(0, whole.size() - 1);
        QTest::newRow("bytes after it") << whole + "x";
        QTest::newRow("empty") << std::string();
        QTest::newRow("not deflate") << std::string("\xff\xff\xff\xff", 4);
    }

    void notAWholeStreamIsRefused()
    {
        QFETCH(std::string, stream);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, service::leaveOpen(stream, 0));
    }

    void answerShapes_data()
    {
        QTest::addColumn<Shape>("shape");
        const auto search = [](size_t count, bool random) {
            return Shape { "{\"matches\":[" + rows(count, random) + "],\"duration\":\"",
                           "\",\"search_type\":\"doctors\",\"criteria\":{\"max_rows\":"
                               + std::to_string(count) + "},\"filter_counts\":{\"specialties\":["
                               + rows(count / 20, false, 2) + "]}}" };
        };
        QTest::newRow("search, no match") << search(0, false);
        QTest::newRow("search, one match") << search(1, false);
        QTest::newRow("search, 40 matches") << search(40, false);
        QTest::newRow("search, 800 matches") << search(800, false);
        QTest::newRow("search, 12,000 matches (1.4 MB)") << search(12000, false);
        QTest::newRow("search, random bytes") << search(40, true);
        QTest::newRow("search, 3,000 rows of random bytes") << search(3000, true);
        QTest::newRow("detail: the duration first")
            << Shape { "{\"id_type\":\"doctor\",\"ID\":\"5990\",\"duration\":\"",
                       "\",\"detail\":" + rows(1, false) + "}" };
        QTest::newRow("typeahead: the duration last")
            << Shape { "{\"typeahead_results\":[" + rows(10, false) + "],\"keyword\":\"mar\",\"duration\":\"",
                       "\"}" };
        // No duration: the answer is spliced at its end and kept whole.
        QTest::newRow("options, no duration")
            << Shape { "{\"sort_options\":[" + rows(300, false) + "]}", "" };
        QTest::newRow("health, no duration") << Shape { "{\"status\":\"ok\"}", "" };
    }

    // A member made for one duration gives the member of the same answer with any other: zlib
    // decompresses it to the answer, CRC and length checked. A byte changed outside the duration
    // gives none.
    void splicedMembersDecompressToTheAnswer_data() { answerShapes_data(); }
    void splicedMembersDecompressToTheAnswer()
    {
        QFETCH(Shape, shape);
        const std::string piece = shape.after.empty() ? "" : "3.141 ms";
        const std::string first = shape.before + piece + shape.after;
        const SplicedGzip spliced(first, shape.before.size(), piece.size());
        for (const std::string &duration : durations()) {
            const std::string answer = shape.before + (shape.after.empty() ? "" : duration) + shape.after;
            const auto member = spliced.compressed(answer);
            QVERIFY(member);
            QCOMPARE(test::gunzipped(*member), std::optional(answer));
        }
        const auto changed = [](std::string text, size_t at) {
            text[at] = char(text[at] ^ 1);
            return text;
        };
        QVERIFY(!spliced.compressed(changed(first, 0)));
        QVERIFY(!spliced.compressed(changed(first, shape.before.size() - 1)));
        QVERIFY(!spliced.compressed(first + std::string(SplicedGzip::maxPieceLength + 1, 'x')));
        if (!shape.after.empty()) {
            QVERIFY(!spliced.compressed(changed(first, first.size() - 1)));
            QVERIFY(!spliced.compressed(shape.before + std::string(SplicedGzip::maxPieceLength + 1, '1')
                                        + shape.after));
        }
    }

    // Answers to one request as the service gives them one after the other: the same but for the
    // duration (compressed whole the first time, in parts the second, then spliced), then changed
    // elsewhere (compressed anew), or with a duration too long to splice in. Every member
    // decompresses to its answer.
    void cachedAnswersDecompressToThemselves_data() { answerShapes_data(); }
    void cachedAnswersDecompressToThemselves()
    {
        QFETCH(Shape, shape);
        std::vector<std::string> answers;
        for (const std::string &duration : durations())
            answers.push_back(shape.before + duration + shape.after);
        std::string longer = shape.before + "1.000 ms" + shape.after;
        longer.insert(longer.size() / 2, "\"extra\":1,");
        answers.push_back(longer);
        answers.push_back(shape.before + "2.000 ms" + shape.after);
        answers.push_back(shape.before.substr(1) + "2.000 ms" + shape.after);
        answers.push_back(shape.before + "2.000 ms" + shape.after + "\n");
        answers.push_back(shape.before + std::string(SplicedGzip::maxPieceLength + 1, '5') + shape.after);
        answers.push_back(shape.before + "4.000 ms" + shape.after);
        GzipAnswerCache cache;
        const std::string request = "/api/v1/vozurive/doctors?max_rows=9";
        for (const std::string &answer : answers) {
            const bool askedBefore = &answer != &answers.front();
            QCOMPARE(test::gunzipped(cache.compressed(request, answer)), std::optional(answer));
            QCOMPARE(cache.holds(request), askedBefore);
        }
        QCOMPARE(test::gunzipped(cache.compressed("/another", answers.front())),
                 std::optional(answers.front()));
    }

    // However many answers pass (each asked twice, to be kept), the cache keeps no more bytes than
    // its budget: the least recently used answers go first, and an answer larger than a quarter of
    // the budget is not kept.
    void cacheStaysWithinItsBudget()
    {
        constexpr size_t budget = 256 * 1024;
        GzipAnswerCache cache(budget);
        const std::string hot = "{\"duration\":\"1.000 ms\"," + rows(30, false) + "}";
        for (int i = 0; i < 300; ++i) {
            const std::string request = "/api/v1/vozurive/doctors?page=" + std::to_string(i);
            const std::string answer = "{\"duration\":\"" + std::to_string(i) + " ms\","
                + rows(size_t(i * 37 % 120), i % 3 == 0, unsigned(i)) + "}";
            for (int time = 0; time < 2; ++time)
                QCOMPARE(test::gunzipped(cache.compressed(request, answer)), std::optional(answer));
            QVERIFY(cache.holds(request));
            QCOMPARE(test::gunzipped(cache.compressed("/hot", hot)), std::optional(hot));
            QVERIFY2(cache.bytes() <= budget, std::to_string(cache.bytes()).c_str());
        }
        QVERIFY(cache.holds("/hot"));
        QVERIFY(!cache.holds("/api/v1/vozurive/doctors?page=0"));
        QVERIFY(cache.bytes() > budget / 2);

        const std::string large = rows(1000, false);
        QVERIFY(large.size() > budget / 4);
        for (int time = 0; time < 2; ++time)
            QCOMPARE(test::gunzipped(cache.compressed("/large", large)), std::optional(large));
        QVERIFY(!cache.holds("/large"));
        QVERIFY(cache.holds("/hot"));
    }
};

QTEST_GUILESS_MAIN(GzipAnswersTest)
#include "tst_GzipAnswers.moc"
