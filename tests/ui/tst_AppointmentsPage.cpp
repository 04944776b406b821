#include "DetailTestSupport.h"
#include "KeyboardTestSupport.h"
#include "RecordingUrlLauncher.h"
#include "search_Fixture.h"
#include "support/LogCapture.h"
#include "ui/detail/AppointmentsPage.h"
#include "ui/widgets/ButtonKeys.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SnackBar.h"

#include <QAccessible>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>
#include <algorithm>

using namespace vozurive;
using namespace vozurive::test;

namespace {

const std::string kSlotsPath = "/api/v1/vozurive/slots";
const QString kDoctor = u"Dana Q. Whitfield, MD"_s;

// One free slot as the service gives it; an empty text leaves its field out.
Json slotJson(const char *start, const char *end, const std::string &place, const std::string &link = {},
              const std::string &phone = "5625550100")
{
    Json slot = { { "start", start }, { "end", end }, { "location_id", "L-" + place.substr(0, 3) } };
    if (!place.empty())
        slot["location_name"] = place;
    if (!link.empty())
        slot["booking_link"] = link;
    if (!phone.empty())
        slot["booking_phone"] = phone;
    return slot;
}

Json slotsAnswer(const Json &entries)
{
    return {
        { "ID", "P-1001" }, { "id_type", "doctor" }, { "days", 14 }, { "slots", entries }, { "more", false }
    };
}

QString nameOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The appointments page of one doctor over a scripted service, in a window of its own.
struct AppointmentsFixture
{
    ScriptedHttpServer server;
    NetworkManager http;
    RecordingUrlLauncher launcher;
    PageRequests pages;
    AppSettings settings { QString() };
    AppContext context;
    std::unique_ptr<AppointmentsPage> page;

    AppointmentsFixture()
    {
        waitUntilListening(server, http);
        settings.setServiceUrl(server.baseUrl());
        context.settings = &settings;
        context.http = &http;
        context.pages = &pages;
        context.launcher = &launcher;
    }

    // Opens the page with the slots answer the service gives, and waits until it is shown.
    void open(const ScriptedHttpServer::Response &answer, const QString &phone = u"5625550100"_s)
    {
        server.on(kSlotsPath, answer);
        page = std::make_unique<AppointmentsPage>(
            AppointmentsRequest { RecordKind::doctor, u"P-1001"_s, kDoctor, phone }, context);
        page->resize(800, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->activateWindow();
        page->setFocus();
        QSignalSpy shown(page.get(), &AppointmentsPage::shown);
        page->load();
        QVERIFY(shown.wait(10000));
        // What the answer added is shown once the layout has run.
        const QList<QPushButton *> &buttons = page->slotButtons();
        QTRY_VERIFY(
            std::all_of(buttons.begin(), buttons.end(), [](QWidget *button) { return button->isVisible(); }));
    }

    void open(const Json &entries) { open(jsonAnswer(slotsAnswer(entries))); }

    QPushButton *slot(const QString &name) const
    {
        for (QPushButton *button : page->slotButtons()) {
            if (nameOf(button) == name)
                return button;
        }
        return nullptr;
    }

    // Chooses the slot from the keyboard, as a user who tabbed to it does.
    void choose(const QString &name, Qt::Key key = Qt::Key_Return) const
    {
        QPushButton *button = slot(name);
        QVERIFY2(button, qPrintable(name));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key);
    }

    QString snackBarText() const
    {
        SnackBar *bar = SnackBar::current(page.get());
        return bar ? bar->text() : QString();
    }
};

// The headings and slot times as they are read from the top left: "#day", "@place", "time".
QStringList outline(AppointmentsPage *page)
{
    QList<QWidget *> shown;
    for (SectionHeading *heading : page->findChildren<SectionHeading *>()) {
        if (heading->isVisible())
            shown.append(heading);
    }
    for (QPushButton *button : page->slotButtons())
        shown.append(button);
    const auto at = [page](QWidget *widget) { return widget->mapTo(page, QPoint(0, 0)); };
    std::sort(shown.begin(), shown.end(), [&at](QWidget *a, QWidget *b) {
        return std::pair(at(a).y(), at(a).x()) < std::pair(at(b).y(), at(b).x());
    });
    static const QRegularExpression dayName(u"^(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day "_s);
    QStringList texts;
    for (QWidget *widget : shown) {
        if (auto *heading = qobject_cast<SectionHeading *>(widget))
            texts << (dayName.match(heading->text()).hasMatch() ? u"#"_s : u"@"_s) + heading->text();
        else
            texts << static_cast<QPushButton *>(widget)->text();
    }
    return texts;
}

} // namespace

class tst_AppointmentsPage : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses the focused button, as in the program's window.
    void initTestCase() { ButtonKeys::install(*qApp); }

    // Days in Pacific time, and within a day each place once with all of its times, also when
    // the places' times alternate; each slot is named with its day, time and place.
    void groupsByDayAndPlace()
    {
        AppointmentsFixture fixture;
        fixture.open(Json::array({
            slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic"),
            slotJson("2027-01-04T17:40:00Z", "2027-01-04T18:00:00Z", "Harbor Heart Clinic"),
            slotJson("2027-01-04T18:10:00Z", "2027-01-04T18:30:00Z", "Fremont Clinic"),
            // Monday evening in Long Beach, though Tuesday in UTC.
            slotJson("2027-01-05T07:30:00Z", "2027-01-05T07:50:00Z", "Harbor Heart Clinic"),
            slotJson("2027-01-05T16:00:00Z", "2027-01-05T16:20:00Z", ""),
        }));
        AppointmentsPage *page = fixture.page.get();
        // The times are Pacific wherever the doctor practises, and the page says so.
        QCOMPARE(page->statusText(), u"Free appointments of the next 14 days, in Pacific time."_s);
        QVERIFY(page->phoneButton()->isHidden());
        QCOMPARE(page->appBar()->title(), u"Appointments with "_s + kDoctor);
        QCOMPARE(outline(page),
                 (QStringList { u"#Monday 4 January"_s, u"@Fremont Clinic"_s, u"9:30 AM"_s, u"10:10 AM"_s,
                                u"@Harbor Heart Clinic"_s, u"9:40 AM"_s, u"11:30 PM"_s,
                                u"#Tuesday 5 January"_s, u"@Location not given"_s, u"8:00 AM"_s }));
        QStringList names;
        for (QPushButton *button : page->slotButtons())
            names << nameOf(button);
        QCOMPARE(names,
                 (QStringList { u"Monday 4 January, 9:30 AM, Fremont Clinic"_s,
                                u"Monday 4 January, 10:10 AM, Fremont Clinic"_s,
                                u"Monday 4 January, 9:40 AM, Harbor Heart Clinic"_s,
                                u"Monday 4 January, 11:30 PM, Harbor Heart Clinic"_s,
                                u"Tuesday 5 January, 8:00 AM, Location not given"_s }));
        // Booked by phone, as a screen reader hears before choosing.
        QCOMPARE(page->slotButtons().first()->accessibleDescription(), u"Booked by phone"_s);
        // The next 14 days of the doctor asked for.
        const auto asked = fixture.server.requestsTo(kSlotsPath);
        QCOMPARE(asked.size(), std::size_t(1));
        QCOMPARE(asked.front().target, kSlotsPath + "?ID=P-1001&days=14");
    }

    // Tab goes from the back arrow through every slot in reading order and back, each stop named,
    // acting and with a focus that shows; with no slots, through the phone instead.
    void tabCycle_data()
    {
        QTest::addColumn<bool>("withSlots");
        QTest::newRow("slots") << true;
        QTest::newRow("no slots") << false;
    }

    void tabCycle()
    {
        QFETCH(bool, withSlots);
        AppointmentsFixture fixture;
        fixture.open(withSlots ? Json::array({
                         slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic"),
                         slotJson("2027-01-04T17:40:00Z", "2027-01-04T18:00:00Z", "Harbor Heart Clinic"),
                         slotJson("2027-01-04T18:10:00Z", "2027-01-04T18:30:00Z", "Fremont Clinic"),
                     })
                               : Json::array());
        AppointmentsPage *page = fixture.page.get();
        QTRY_VERIFY(page->appBar()->backButton()->hasFocus());
        const QList<QWidget *> stops = test::tabCycle();
        QList<QWidget *> expected { page->appBar()->backButton() };
        if (withSlots) {
            for (QPushButton *button : page->slotButtons())
                expected << button;
        } else {
            expected << page->phoneButton();
        }
        QCOMPARE(stops, expected);
        QCOMPARE(test::firstFaultyTabStop(stops), QString());
    }

    // Enter and Space choose a slot; a link's site is named first, and Escape there cancels it and
    // gives the focus back to the slot, while Escape elsewhere closes the page.
    void keysChooseAndEscapeCloses_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    void keysChooseAndEscapeCloses()
    {
        QFETCH(Qt::Key, key);
        AppointmentsFixture fixture;
        fixture.open(Json::array({ slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic",
                                            "https://book.example.org/visit?slot=17") }));
        AppointmentsPage *page = fixture.page.get();
        QSignalSpy back(page->appBar(), &PageAppBar::backRequested);
        const QString name = u"Monday 4 January, 9:30 AM, Fremont Clinic"_s;
        fixture.choose(name, key);
        QVERIFY(page->confirmation()->isVisible());
        QVERIFY(page->openSiteButton()->hasFocus());
        QCOMPARE(nameOf(page->openSiteButton()), u"Open book.example.org"_s);
        QTest::keyClick(page->openSiteButton(), Qt::Key_Escape);
        QVERIFY(!page->confirmation()->isVisible());
        QVERIFY(fixture.slot(name)->hasFocus());
        QCOMPARE(back.size(), 0);
        QVERIFY(fixture.launcher.launched.isEmpty());
        // Chosen again, the site opens from the keyboard.
        fixture.choose(name, key);
        QTest::keyClick(page->openSiteButton(), key);
        QTRY_COMPARE(fixture.launcher.launched.size(), 1);
        QVERIFY(!page->confirmation()->isVisible());
        QTest::keyClick(fixture.slot(name), Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
    }

    // A link slot says which site it opens and opens it only when accepted, with the program's
    // referral added to the link's own query; Cancel opens nothing, and a browser that cannot be
    // started is said.
    void linkSlotAsksAndOpensWithReferral()
    {
        AppointmentsFixture fixture;
        test::LogCapture log;
        fixture.open(
            Json::array({ slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic",
                                   "https://book.example.org/visit?slot=17&source=elsewhere#top") }));
        AppointmentsPage *page = fixture.page.get();
        const QString name = u"Monday 4 January, 9:30 AM, Fremont Clinic"_s;
        fixture.choose(name);
        QVERIFY(page->confirmation()->isVisible());
        QCOMPARE(page->openSiteButton()->accessibleDescription(),
                 u"This opens book.example.org in your browser to book the appointment."_s);
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        QVERIFY(!page->confirmation()->isVisible());
        QTest::qWait(20);
        QVERIFY(fixture.launcher.launched.isEmpty());

        fixture.choose(name);
        QTest::mouseClick(page->openSiteButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture.launcher.launched.size(), 1);
        const QUrl opened = fixture.launcher.launched.first();
        QCOMPARE(opened.scheme(), u"https"_s);
        QCOMPARE(opened.host(), u"book.example.org"_s);
        QCOMPARE(opened.path(), u"/visit"_s);
        QCOMPARE(opened.fragment(), u"top"_s);
        const QUrlQuery query(opened);
        QCOMPARE(query.queryItemValue(u"slot"_s), u"17"_s);
        QCOMPARE(query.allQueryItemValues(u"source"_s), QStringList { u"vozurive"_s });
        const QStringList referral = query.allQueryItemValues(u"booking-referral"_s);
        QCOMPARE(referral.size(), 1);
        QVERIFY(!referral.first().isEmpty());
        QCOMPARE(log.matching(u"Opening the booking site book.example.org"_s).size(), 1);
        QCOMPARE(fixture.snackBarText(), QString());

        // Each booking gets a referral of its own; a browser that does not start is said.
        fixture.launcher.launchAnswer = false;
        fixture.choose(name);
        QTest::mouseClick(page->openSiteButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture.snackBarText(), u"Unable to open book.example.org"_s);
        QCOMPARE(fixture.launcher.launched.size(), 2);
        QVERIFY(QUrlQuery(fixture.launcher.launched.at(1)).queryItemValue(u"booking-referral"_s)
                != referral.first());
    }

    // The confirmation names the site as the link gives it; a host in another script also as it is
    // sent, so that a look-alike of a known name shows for what it is.
    void confirmationNamesTheSite_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("site");
        QTest::newRow("plain") << u"https://Book.Example.org/visit"_s << u"book.example.org"_s;
        QTest::newRow("another script")
            << u"https://xn--pple-43d.org/visit"_s << u"\u0430pple.org (xn--pple-43d.org)"_s;
    }

    void confirmationNamesTheSite()
    {
        QFETCH(QString, link);
        QFETCH(QString, site);
        AppointmentsFixture fixture;
        fixture.open(Json::array({ slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic",
                                            link.toStdString()) }));
        fixture.choose(u"Monday 4 January, 9:30 AM, Fremont Clinic"_s);
        QVERIFY(fixture.page->confirmation()->isVisible());
        QCOMPARE(nameOf(fixture.page->openSiteButton()), u"Open "_s + site);
        QCOMPARE(fixture.page->openSiteButton()->accessibleDescription(),
                 u"This opens "_s + site + u" in your browser to book the appointment."_s);
    }

    // A link that may not be opened is never handed to the launcher nor offered: the slot's phone
    // is called instead, or the page says why it cannot be booked.
    void hostileLinksAreNeverOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("withPhone");
        QTest::newRow("javascript") << u"javascript:alert(document.cookie)"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << true;
        QTest::newRow("data") << u"data:text/html,<script>alert(1)</script>"_s << true;
        QTest::newRow("http to another host") << u"http://book.example.org/visit"_s << true;
        QTest::newRow("a user name that hides the host")
            << u"https://book.example.org@evil.example/"_s << true;
        QTest::newRow("10 kB") << u"https://book.example.org/?q="_s + QString(10240, u'a') << true;
        QTest::newRow("javascript without a phone") << u"javascript:alert(1)"_s << false;
        QTest::newRow("10 kB without a phone")
            << u"https://book.example.org/"_s + QString(10240, u'a') << false;
    }

    void hostileLinksAreNeverOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, withPhone);
        AppointmentsFixture fixture;
        fixture.open(Json::array({ slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic",
                                            link.toStdString(), withPhone ? "5625550100" : "") }));
        fixture.choose(u"Monday 4 January, 9:30 AM, Fremont Clinic"_s);
        QVERIFY(!fixture.page->confirmation()->isVisible());
        if (withPhone) {
            QTRY_COMPARE(fixture.launcher.launched.size(), 1);
            QCOMPARE(fixture.launcher.launched.first().toString(), u"tel:+15625550100"_s);
        } else {
            QTRY_VERIFY(
                fixture.snackBarText().startsWith(u"This appointment's booking link cannot be opened: "_s));
            QVERIFY(fixture.launcher.launched.isEmpty());
        }
        QVERIFY(fixture.launcher.asked.size() == fixture.launcher.launched.size());
    }

    // A slot with only a phone calls it through the launcher, and says so when no dialer answers.
    void phoneOnlySlotCalls_data()
    {
        QTest::addColumn<bool>("dialerAnswers");
        QTest::newRow("called") << true;
        QTest::newRow("no dialer") << false;
    }

    void phoneOnlySlotCalls()
    {
        QFETCH(bool, dialerAnswers);
        AppointmentsFixture fixture;
        fixture.launcher.canLaunchAnswer = dialerAnswers;
        fixture.open(Json::array({ slotJson("2027-01-04T17:30:00Z", "2027-01-04T17:50:00Z", "Fremont Clinic",
                                            {}, "+1 (562) 555-0142") }));
        fixture.choose(u"Monday 4 January, 9:30 AM, Fremont Clinic"_s, Qt::Key_Space);
        QVERIFY(!fixture.page->confirmation()->isVisible());
        QTRY_COMPARE(fixture.launcher.asked.size(), 1);
        QCOMPARE(fixture.launcher.asked.first().toString(), u"tel:+15625550142"_s);
        if (dialerAnswers) {
            QTRY_COMPARE(fixture.launcher.launched.size(), 1);
            QCOMPARE(fixture.snackBarText(), QString());
        } else {
            QTRY_COMPARE(fixture.snackBarText(), u"Unable to call +1 (562) 555-0142"_s);
            QVERIFY(fixture.launcher.launched.isEmpty());
        }
    }

    // With nothing to choose the page says why, plainly, and offers the doctor's phone, which
    // calls it; without a known phone it offers none.
    void nothingToChoose_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // empty: the service is down
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("said");
        const QString none = QString::fromStdString(slotsAnswer(Json::array()).dump());
        QTest::newRow("no slots") << 200 << none << u"5625550100"_s
                                  << u"No open appointments in the next 14 days."_s;
        QTest::newRow("unknown record") << 404 << uR"({"error":"not found"})"_s << u"5625550100"_s
                                        << u"The service has no appointments for "_s + kDoctor + u'.';
        QTest::newRow("outage") << 0 << QString() << u"5625550100"_s
                                << u"Open appointments cannot be shown now. "_s;
        QTest::newRow("server error") << 503 << uR"({"error":"busy"})"_s << u"5625550100"_s
                                      << u"Open appointments cannot be shown now. "_s;
        QTest::newRow("unreadable answer")
            << 200 << uR"({"ID":"P-1001","id_type":"doctor","days":14,"slots":[{"start":"soon"}]})"_s
            << u"5625550100"_s << u"Open appointments cannot be shown now. "_s;
        QTest::newRow("no slots and no phone")
            << 200 << none << QString() << u"No open appointments in the next 14 days."_s;
    }

    void nothingToChoose()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, phone);
        QFETCH(QString, said);
        AppointmentsFixture fixture;
        if (status == 0)
            fixture.server.goDown();
        fixture.open(ScriptedHttpServer::Response { status, body.toStdString() }, phone);
        AppointmentsPage *page = fixture.page.get();
        QVERIFY2(page->statusText().startsWith(said), qPrintable(page->statusText()));
        // A failure goes on with what went wrong.
        if (said.endsWith(u' '))
            QVERIFY(page->statusText().size() > said.size());
        QVERIFY(page->slotButtons().isEmpty());
        if (phone.isEmpty()) {
            QVERIFY(page->phoneButton()->isHidden());
            return;
        }
        QVERIFY(page->phoneButton()->isVisible());
        QCOMPARE(page->phoneButton()->text(), u"Call 562-555-0100"_s);
        QCOMPARE(nameOf(page->phoneButton()), u"Call "_s + kDoctor + u" at 562-555-0100"_s);
        QTest::mouseClick(page->phoneButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture.launcher.launched.size(), 1);
        QCOMPARE(fixture.launcher.launched.first().toString(), u"tel:+15625550100"_s);
    }

    // "Click to schedule" still logs its press, and asks for the doctor's appointments with the
    // phone the page offers when there are none.
    void clickToScheduleLogsAndAsksForTheAppointments()
    {
        AppointmentsFixture fixture;
        test::LogCapture log;
        test::DetailScreen screen(test::doctorDetailAnswer([](Json &detail) {
                                      detail["contact_info"] = { { "phone_number", "562-555-0100" } };
                                      detail["flags"]["open_scheduling"] = true;
                                  }),
                                  fixture.context, test::detailOptions());
        QSignalSpy asked(&fixture.pages, &PageRequests::appointmentsRequested);
        auto *button = screen->bodyView()->findChild<QPushButton *>();
        QVERIFY(button);
        QCOMPARE(button->text(), u"Click to schedule"_s);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(log.matching(u"pressed"_s).size(), 1);
        QCOMPARE(asked.size(), 1);
        const auto request = asked.first().first().value<AppointmentsRequest>();
        QVERIFY(request.kind == RecordKind::doctor);
        QCOMPARE(request.id, test::recordOf(test::doctorDetailAnswer()).id());
        QVERIFY(!request.name.isEmpty());
        QCOMPARE(request.phone, u"562-555-0100"_s);
        QVERIFY(fixture.launcher.launched.isEmpty());
    }
};

QTEST_MAIN(tst_AppointmentsPage)
#include "tst_AppointmentsPage.moc"
