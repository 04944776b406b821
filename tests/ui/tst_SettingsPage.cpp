#include "KeyboardTestSupport.h"
#include "core/settings/AppSettings.h"
#include "search_Fixture.h"
#include "support/LogCapture.h"
#include "ui/settings/PlaceSearchField.h"
#include "ui/settings/SettingsPage.h"
#include "ui/style/Theme.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace vozurive;
using namespace vozurive::test;
using Response = ScriptedHttpServer::Response;

namespace {

const std::string kPlacesPath = "/api/v1/vozurive/places";

// City, state and zip are the same for each place, so tests tell places apart by label and
// coordinates. Note the parameter order: longitude comes before latitude.
Json placeJson(const char *label, double longitude, double latitude)
{
    return { { "label", label }, { "city", "City" },         { "state", "CA" },
             { "zip", "90000" }, { "longitude", longitude }, { "latitude", latitude } };
}

// The settings page over a scripted service. Like the shell, the fixture applies the choices the
// page reports to the context the page reads.
struct SettingsFixture
{
    ScriptedHttpServer server;
    NetworkManager http;
    AppSettings settings { QString() };
    AppContext context;
    std::unique_ptr<SettingsPage> page;
    QStringList chosenUrls;
    std::vector<SearchOrigin> chosenOrigins;

    SettingsFixture()
    {
        server.on(kPlacesPath,
                  jsonAnswer(Json { { "places",
                                      { placeJson("Inglewood, CA 90301", -118.35, 33.96),
                                        placeJson("Inglewood, CA 90302", -118.36, 33.97) } } }));
        server.on("/healthz",
                  jsonAnswer(Json { { "status", "ok" }, { "doctors", 2000 }, { "locations", 300 } }));
        waitUntilListening(server, http);
        settings.setServiceUrl(server.baseUrl());
        context.settings = &settings;
        context.http = &http;
    }

    void start()
    {
        page = std::make_unique<SettingsPage>(context, u"Vozurive"_s);
        QObject::connect(page.get(), &SettingsPage::originChosen, page.get(),
                         [this](const SearchOrigin &origin) {
                             chosenOrigins.push_back(origin);
                             settings.setOrigin(origin);
                         });
        QObject::connect(page.get(), &SettingsPage::serviceUrlChosen, page.get(), [this](const QString &url) {
            chosenUrls.append(url);
            settings.setServiceUrl(url);
        });
        page->resize(700, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->activateWindow();
        page->setFocus();
        QTRY_VERIFY(page->placeField()->lineEdit()->hasFocus());
    }

    QLineEdit *field() const { return page->placeField()->lineEdit(); }
    SuggestionPopup *list() const { return page->placeField()->suggestionList(); }
};

// How many pixels of the image have exactly the colour: the solid part of an icon or text drawn in it.
int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

QString nameOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

class tst_SettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void keyboardPathAndNames()
    {
        SettingsFixture settings;
        settings.start();
        SettingsPage &page = *settings.page;
        QCOMPARE(page.appBar()->title(), u"Settings"_s);
        QCOMPARE(nameOf(settings.field()), u"Search near"_s);
        QCOMPARE(nameOf(page.serviceAddress()), u"Service address"_s);
        QCOMPARE(page.serviceAddress()->text(), settings.server.baseUrl());
        // The app bar's arrow is the one way back; it says where it goes.
        QCOMPARE(page.appBar()->backButton()->toolTip(), u"Return to Vozurive"_s);
        for (QPushButton *button : page.findChildren<QPushButton *>())
            QVERIFY2(!button->text().startsWith(u"Return to"_s), qPrintable(button->text()));
        QCOMPARE(page.originText()->text(),
                 u"Searches are made from the default location in Long Beach, CA."_s);
        // Nothing to go back to while the default is in use: the button is out of the way.
        QVERIFY(!page.defaultLocationButton()->isEnabled());

        // The section titles are headings.
        QStringList headings;
        for (QWidget *widget : page.findChildren<QWidget *>()) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
            if (node && node->role() == QAccessible::Heading)
                headings.append(node->text(QAccessible::Name));
        }
        QCOMPARE(headings, (QStringList { u"Search near"_s, u"Service address"_s, u"Colours"_s }));

        // Tab goes through every control in reading order, each named and able to act.
        const QList<QWidget *> stops = tabCycle();
        QStringList heardNames;
        for (QWidget *stop : stops) {
            if (!page.isAncestorOf(stop))
                continue;
            QVERIFY2(acts(stop), qPrintable(nameOf(stop)));
            heardNames.append(nameOf(stop));
        }
        // The colour choices are one stop, the checked one; the arrows move between them.
        const QStringList expected { u"Search near"_s, u"Service address"_s, u"Use this address"_s,
                                     u"Check"_s, u"Follow the desktop"_s };
        QStringList inOrder;
        for (const QString &name : heardNames) {
            if (expected.contains(name) && !inOrder.contains(name))
                inOrder.append(name);
        }
        QCOMPARE(inOrder, expected);
        QCOMPARE(firstFaultyTabStop(stops), QString());
    }

    void placeChosenWithTheKeyboard()
    {
        SettingsFixture settings;
        settings.start();
        SettingsPage &page = *settings.page;
        QSignalSpy updated(page.placeField(), &PlaceSearchField::placesUpdated);

        // Two characters ask nothing.
        QTest::keyClicks(settings.field(), u"In"_s);
        QTest::qWait(SuggestionPopup::restMilliseconds + 100);
        QVERIFY(settings.server.requestsTo(kPlacesPath).empty());

        QTest::keyClicks(settings.field(), u"gle"_s);
        QVERIFY(updated.wait());
        const auto requests = settings.server.requestsTo(kPlacesPath);
        QCOMPARE(requests.size(), 1u);
        QCOMPARE(requests[0].target, kPlacesPath + "?keyword=Ingle");
        QCOMPARE(settings.list()->rowCount(), 2);
        QCOMPARE(settings.list()->list()->item(1)->data(Qt::AccessibleTextRole).toString(),
                 u"Search near Inglewood, CA 90302"_s);
        QCOMPARE(PlaceSearchField::coordinatesText(settings.page->placeField()->places()[1]),
                 u"33.970° N, 118.360° W"_s);

        // Escape closes the list and stays on the page; Down and Enter choose the second place.
        QSignalSpy back(page.appBar(), &PageAppBar::backRequested);
        QTest::keyClick(settings.field(), Qt::Key_Escape);
        QVERIFY(!settings.list()->isOpen());
        QCOMPARE(back.size(), 0);
        // With the list closed, Escape leaves the page as on every other page.
        QTest::keyClick(settings.field(), Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
        QTest::keyClick(settings.field(), Qt::Key_Enter);
        QVERIFY(updated.wait());
        QTest::keyClick(settings.field(), Qt::Key_Down);
        QTest::keyClick(settings.field(), Qt::Key_Down);
        QTest::keyClick(settings.field(), Qt::Key_Enter);
        QCOMPARE(settings.chosenOrigins.size(), 1u);
        QCOMPARE(settings.chosenOrigins.back(), (SearchOrigin { -118.36, 33.97, u"Inglewood, CA 90302"_s }));
        QCOMPARE(settings.field()->text(), u"Inglewood, CA 90302"_s);
        QCOMPARE(page.originText()->text(), u"Searches are made near Inglewood, CA 90302."_s);

        // Back to the default location.
        QVERIFY(page.defaultLocationButton()->isEnabled());
        page.defaultLocationButton()->click();
        QCOMPARE(settings.chosenOrigins.back(), SearchOrigin());
        QVERIFY(!page.defaultLocationButton()->isEnabled());
        QVERIFY(settings.field()->hasFocus());
        QVERIFY(settings.field()->text().isEmpty());

        // Opened again with a place chosen, the page shows it.
        settings.settings.setOrigin(SearchOrigin { -118.35, 33.96, u"Inglewood, CA 90301"_s });
        SettingsPage again(settings.context, u"Vozurive"_s);
        QCOMPARE(again.placeField()->lineEdit()->text(), u"Inglewood, CA 90301"_s);
        QCOMPARE(again.originText()->text(), u"Searches are made near Inglewood, CA 90301."_s);
        QVERIFY(again.defaultLocationButton()->isEnabled());
    }

    void placesThatCannotBeRead()
    {
        SettingsFixture settings;
        // Status and JSON syntax are fine; the entry has a label but no coordinates, so it is the
        // reading of the place that fails. This replaces the constructor's answer and must come
        // before the typing that asks for it.
        settings.server.on(kPlacesPath, Response { 200, R"({"places": [{"label": "X"}]})" });
        settings.start();
        QSignalSpy updated(settings.page->placeField(), &PlaceSearchField::placesUpdated);
        test::LogCapture log;
        QTest::keyClicks(settings.field(), u"Ingle"_s);
        QVERIFY(updated.wait());
        QVERIFY(settings.list()->showsFailure());
        // Enter must not pick the half-read entry: with a failure showing there is no place to
        // choose.
        QTest::keyClick(settings.field(), Qt::Key_Enter);
        QVERIFY(settings.chosenOrigins.empty());
    }

    void serviceAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain http to another host")
            << u"http://search.example.org"_s << false << u"plain http is only allowed for a loopback host"_s;
        QTest::newRow("not a URL") << u"search"_s << false << u"Invalid service URL \"search\""_s;
        QTest::newRow("with a password")
            << u"https://user:secret@search.example.org"_s << false
            << u"Invalid service URL \"https://search.example.org\": user names and passwords are not allowed"_s;
        QTest::newRow("https") << u"https://search.example.org/"_s << true
                               << u"Searches now use https://search.example.org."_s;
    }

    void serviceAddress()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        SettingsFixture settings;
        settings.start();
        SettingsPage &page = *settings.page;
        page.serviceAddress()->setFocus();
        page.serviceAddress()->selectAll();
        QTest::keyClicks(page.serviceAddress(), typed);
        QTest::keyClick(page.serviceAddress(), Qt::Key_Return);
        QVERIFY2(page.addressMessage()->text().contains(message), qPrintable(page.addressMessage()->text()));
        QVERIFY(!page.addressMessage()->text().contains(u"secret"_s));
        QCOMPARE(page.addressMessage()->isVisible(), true);
        QCOMPARE(settings.chosenUrls.size(), accepted ? 1 : 0);
        if (accepted)
            QCOMPARE(settings.settings.serviceUrl(), u"https://search.example.org"_s);
        else
            QCOMPARE(settings.settings.serviceUrl(), settings.server.baseUrl());
        // The message is what a screen reader reads there.
        QCOMPARE(nameOf(page.addressMessage()->parentWidget()), page.addressMessage()->text());
        QCOMPARE(page.addressMessage()->state(),
                 accepted ? StatusMessage::State::success : StatusMessage::State::failure);
    }

    void checkSaysWhatTheServiceAnswered()
    {
        SettingsFixture settings;
        settings.start();
        SettingsPage &page = *settings.page;
        QSignalSpy finished(&page, &SettingsPage::checkFinished);
        page.checkButton()->click();
        QVERIFY(finished.wait());
        QCOMPARE(page.addressMessage()->text(),
                 settings.server.baseUrl()
                     + u": The service answered and is ready: 2,000 doctors and 300 locations."_s);
        QCOMPARE(settings.server.requestsTo("/healthz").size(), 1u);
        // The state is shown as well as said: a green tick for a service that answers.
        QCOMPARE(page.addressMessage()->state(), StatusMessage::State::success);
        const QImage reachable = page.addressMessage()->grab().toImage();
        // Checking does not change the address in use.
        QVERIFY(settings.chosenUrls.isEmpty());

        // A loopback address where nothing listens is said to refuse: no network is to blame.
        settings.server.goDown();
        test::LogCapture log;
        page.checkButton()->click();
        QVERIFY(finished.wait());
        QVERIFY2(
            page.addressMessage()->text().endsWith(u"The service at "_s + settings.server.baseUrl()
                                                   + u" refused the connection: it is not running. Start it, "
                                                     "or choose another address, and try again."_s),
            qPrintable(page.addressMessage()->text()));
        QCOMPARE(page.addressMessage()->state(), StatusMessage::State::failure);
        const QImage unreachable = page.addressMessage()->grab().toImage();
        QVERIFY(pixelsOf(reachable, Theme::valueOf(Theme::successText)) > 20
                && pixelsOf(reachable, Theme::valueOf(Theme::errorText)) == 0);
        QVERIFY(pixelsOf(unreachable, Theme::valueOf(Theme::errorText)) > 20
                && pixelsOf(unreachable, Theme::valueOf(Theme::successText)) == 0);
        settings.server.comeBack();
    }
};

QTEST_MAIN(tst_SettingsPage)
#include "tst_SettingsPage.moc"
