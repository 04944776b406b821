// The holder of every record's slots: a feed replaced whole while requests read, the slots of a
// window, and the soonest free slot that has not begun.
#include "slots/SlotBook.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace vozurive::service;

namespace {

Slot slotAt(std::int64_t start, bool free, std::string serviceType = {})
{
    Slot slot;
    slot.start = start;
    slot.end = start + 1200;
    slot.free = free;
    slot.serviceType = std::move(serviceType);
    return slot;
}

// Version n of a feed: n slots of doctor "D1", each naming the version.
SlotsByRecord feedVersion(int n)
{
    SlotsByRecord byRecord;
    for (int i = 0; i < n; ++i)
        byRecord["D1"].push_back(slotAt(1000 + i * 1800, true, std::to_string(n)));
    return byRecord;
}

} // namespace

class tst_SlotBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacedWhileReadersRead()
    {
        SlotBook book;
        book.replaceFeed(0, feedVersion(1));
        std::atomic<bool> done { false };
        std::atomic<int> torn { 0 };
        std::atomic<int> reads { 0 };
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r) {
            readers.emplace_back([&] {
                while (!done) {
                    const auto found = book.slotsBetween("D1", 0, std::numeric_limits<std::int64_t>::max());
                    const std::string version = found.empty() ? "" : found.front().serviceType;
                    if (found.empty() || std::to_string(found.size()) != version)
                        ++torn;
                    for (const Slot &slot : found)
                        torn += slot.serviceType != version;
                    ++reads;
                }
            });
        }
        const auto before = book.generation();
        for (int n = 2; n <= 300; ++n)
            book.replaceFeed(0, feedVersion(n));
        while (reads < 100)
            std::this_thread::yield();
        done = true;
        for (auto &reader : readers)
            reader.join();
        QCOMPARE(torn.load(), 0);
        QCOMPARE(book.generation(), before + 299);
        QCOMPARE(book.slotsBetween("D1", 0, 1'000'000).size(), size_t(300));
    }

    void windowAndSoonestAcrossDemoAndFeeds()
    {
        SlotBook book;
        book.setDemo([](const std::string &id) {
            return id == "D1" || id == "D2"
                ? std::vector<Slot> { slotAt(500, true), slotAt(3000, false), slotAt(9000, true) }
                : std::vector<Slot> {};
        });
        SlotsByRecord first;
        first["D1"] = { slotAt(2000, false), slotAt(4000, true, "feed") };
        first["L7"] = { slotAt(100, true) };
        first["D2"] = {}; // an empty list knows nothing of the record
        book.replaceFeed(2, first); // a later feed may give slots before the earlier ones do
        SlotsByRecord second;
        second["D1"] = { slotAt(1000, false), slotAt(8000, true) };
        book.replaceFeed(0, second);

        // [from, until): a slot starting at `until` is left out, one at `from` is in; the feeds
        // merged by start replace the demo of a record they have slots of.
        const auto starts = [&](const std::string &id, std::int64_t from, std::int64_t until) {
            std::vector<std::int64_t> found;
            for (const Slot &slot : book.slotsBetween(id, from, until))
                found.push_back(slot.start);
            return found;
        };
        QCOMPARE(starts("D1", 1000, 8000), (std::vector<std::int64_t> { 1000, 2000, 4000 }));
        QCOMPARE(starts("D2", 500, 9000), (std::vector<std::int64_t> { 500, 3000 }));
        QVERIFY(book.slotsBetween("D9", 0, 100000).empty());

        // The soonest free slot skips those that have begun and the busy ones.
        QCOMPARE(book.soonestFree("D1", 0)->start, std::int64_t(4000));
        QCOMPARE(book.soonestFree("D1", 4001)->start, std::int64_t(8000));
        QVERIFY(!book.soonestFree("D1", 8001));
        QCOMPARE(book.soonestFree("D2", 501)->start, std::int64_t(9000));
        QVERIFY(!book.soonestFree("D2", 9001));
        QVERIFY(!book.soonestFree("D9", 0));
        book.replaceFeed(0, {});

        // The feeds' own view: the demo does not count, a begun slot does not make it bookable.
        const FeedSummary summary = book.feedSummary("D1", 1000);
        QVERIFY(summary.known);
        QCOMPARE(*summary.soonestFree, std::int64_t(4000));
        QVERIFY(!summary.bookable);
        QVERIFY(!book.feedSummary("L7", 200).soonestFree);
        QVERIFY(book.feedSummary("L7", 200).known);
        QVERIFY(!book.feedSummary("D9", 0).known);

        first["D1"][1].bookingLink = "https://book.example.org/1";
        book.replaceFeed(2, first);
        QVERIFY(book.feedSummary("D1", 1000).bookable);
        QVERIFY(!book.feedSummary("D1", 4001).bookable);
        // An emptied feed is known no more.
        book.replaceFeed(2, {});
        QVERIFY(!book.feedSummary("D1", 0).known);
    }
};

QTEST_GUILESS_MAIN(tst_SlotBook)
#include "tst_SlotBook.moc"
