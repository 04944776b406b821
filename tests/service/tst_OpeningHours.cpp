// Opening hours in Pacific time: daylight saving changes, open-now and the hours text.
#include "data/Records.h"
#include "time/PacificTime.h"
#include "time/WeeklyHours.h"

#include <QtTest>

using namespace vozurive::service;
using namespace std::chrono;

namespace {

// Takes the time in UTC, so the cases below state the Pacific time they expect separately.
sys_seconds utc(int y, unsigned m, unsigned d, int hour, int minute)
{
    return sys_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute);
}

} // namespace

class tst_OpeningHours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pacificWallClock_data()
    {
        QTest::addColumn<qint64>("instant");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("minuteOfDay");
        // The instant is stored as seconds since the epoch, a plain number that a test column can
        // hold. Weekdays count from 0 for Sunday.
        const auto row = [](const char *name, sys_seconds at, int weekday, int minute) {
            QTest::newRow(name) << qint64(at.time_since_epoch().count()) << weekday << minute;
        };
        // 17:30 UTC less eight hours is 9:30, minute 570 of a Monday.
        row("winter, eight hours behind", utc(2024, 1, 15, 17, 30), 1, 9 * 60 + 30);
        row("summer, seven hours behind", utc(2024, 7, 15, 17, 30), 1, 10 * 60 + 30);
        row("last standard minute in March", utc(2024, 3, 10, 9, 59), 0, 1 * 60 + 59);
        // One minute after the row above, the clock goes from 1:59 to 3:00; no instant falls on
        // 2:00 to 2:59 that day.
        row("first daylight minute in March", utc(2024, 3, 10, 10, 0), 0, 3 * 60);
        // 1:59 comes twice that night, at 8:59 and at 9:59 UTC. The way back through fromPacific
        // must pick the first, still in daylight time.
        row("last daylight minute in November", utc(2024, 11, 3, 8, 59), 0, 1 * 60 + 59);
        row("after the change in November", utc(2024, 11, 3, 10, 0), 0, 2 * 60);
        // 7:05 UTC on Tuesday is 23:05 on Monday, so weekday and date must move back with the
        // hour.
        row("evening moves the date back", utc(2024, 1, 16, 7, 5), 1, 23 * 60 + 5);
    }

    void pacificWallClock()
    {
        QFETCH(qint64, instant);
        QFETCH(int, weekday);
        QFETCH(int, minuteOfDay);
        const PacificMoment moment = toPacific(sys_seconds(seconds(instant)));
        QCOMPARE(moment.weekday, weekday);
        QCOMPARE(moment.minuteOfDay, minuteOfDay);
        // Converts back from the Pacific date and minute, which also checks the date that the two
        // comparisons above leave out.
        QCOMPARE(fromPacific(moment.date, moment.minuteOfDay), sys_seconds(seconds(instant)));
    }

    void hoursText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("weekdays and a short Saturday")
            << 0 << "Mon-Fri 8:00 AM-5:00 PM, Sat 9:00 AM-1:00 PM, Sun closed";
        QTest::newRow("every day") << 1 << "Open 24 hours";
        // Days without hours are named as closed, and neighbouring days with the same hours are
        // joined. The text starts with Monday although Sunday is day 0.
        QTest::newRow("noon and half hours") << 2 << "Mon 12:00 PM-5:30 PM, Tue-Sun closed";
    }

    void hoursText()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The rows pick an entry by its position, so the order here must match the kind numbers
        // above. Times are minutes from midnight, and 0 to 1440 is a whole day.
        const WeeklyHours hours[] = {
            WeeklyHours::on({ 1, 2, 3, 4, 5 }, 8 * 60, 17 * 60).with(6, DayHours { 9 * 60, 13 * 60 }),
            WeeklyHours::on({ 0, 1, 2, 3, 4, 5, 6 }, 0, 1440),
            WeeklyHours::on({ 1 }, 12 * 60, 17 * 60 + 30),
        };
        QCOMPARE(QString::fromStdString(hours[kind].description()), text);
    }

    void openFlagsFollowTheClock()
    {
        LocationRecord clinic;
        // Open 7:30 to 18:00. The closing minute no longer counts as open: 16:59 is open below,
        // 18:00 is not.
        clinic.hours.push_back({ "Primary Care", WeeklyHours::on({ 1, 2, 3, 4, 5 }, 7 * 60 + 30, 18 * 60) });
        // Monday 4:59 PM Pacific in winter: open, opens before 8 and closes after 5 today.
        const uint32_t monday = openFlags(clinic, toPacific(utc(2024, 1, 16, 0, 59)));
        QVERIFY(monday & flagBit(LocationFlag::openNow));
        QVERIFY(monday & flagBit(LocationFlag::openTodayBefore8));
        QVERIFY(monday & flagBit(LocationFlag::openTodayAfter5));
        QVERIFY(!(monday & flagBit(LocationFlag::openWeekends)));
        // Monday 6:00 PM: closed; Saturday: closed all day, but it still opens early on other days.
        QVERIFY(!(openFlags(clinic, toPacific(utc(2024, 1, 16, 2, 0))) & flagBit(LocationFlag::openNow)));
        // 18:00 UTC is 10:00 on Saturday, a time inside the weekday hours, so it is the day that
        // closes the clinic here.
        const uint32_t saturday = openFlags(clinic, toPacific(utc(2024, 1, 20, 18, 0)));
        QVERIFY(!(saturday & flagBit(LocationFlag::openNow)));
        QVERIFY(!(saturday & flagBit(LocationFlag::openTodayBefore8)));
        // Unlike openTodayBefore8, this flag looks at the whole week, so the 7:30 opening on
        // weekdays sets it on a Saturday too.
        QVERIFY(saturday & flagBit(LocationFlag::openBefore8));
    }
};

QTEST_GUILESS_MAIN(tst_OpeningHours)
#include "tst_OpeningHours.moc"
