#include "KeyboardTestSupport.h"
#include "RecordingUrlLauncher.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/ClickableAddress.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

Address addressWith(const Json &directions, bool withText = true)
{
    Json json = { { "location_name", "Harbor Clinic" }, { "city", "Long Beach" } };
    if (withText)
        json["address"] = "100 Ocean Blvd, Long Beach, CA 90802";
    if (!directions.is_null())
        json["location_directions"] = directions;
    return Address::fromJson(test::parsed(json));
}

} // namespace

class tst_ClickableAddress : public QObject
{
    Q_OBJECT

private slots:
    void showsTheAddressUnderItsLabel()
    {
        test::RecordingUrlLauncher launcher;
        ClickableAddress view(addressWith("https://maps.example.com/?q=1"), u"Address for Harbor Clinic"_s,
                              &launcher);
        QVERIFY(!view.failed());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
        QCOMPARE(iface->text(QAccessible::Name), u"Address for Harbor Clinic"_s);
        QCOMPARE(iface->childCount(), 0);
        auto *box = view.findChild<BorderContainer *>(u"ClickableAddress"_s);
        QVERIFY(box);
        QCOMPARE(box->options().padding.top(), 2);
    }

    // Focus lands on the address as one link, heard with its label; Enter opens the directions.
    void addressIsOneFocusableLink()
    {
        test::RecordingUrlLauncher launcher;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *before = new QPushButton(u"Before"_s);
        auto *view = new ClickableAddress(addressWith("https://maps.example.com/?q=1"),
                                          u"Primary address for Dana Whitfield"_s, &launcher);
        column->addWidget(before);
        column->addWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        before->setFocus();

        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        QAccessibleInterface *node = test::heard();
        QCOMPARE(node->role(), QAccessible::Link);
        QCOMPARE(node->text(QAccessible::Name), u"Primary address for Dana Whitfield"_s);
        QVERIFY(test::acts(view));
        QVERIFY(test::focusIsVisible(view, before));
        // The address is one Tab stop: the next one is back at the start.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), before);

        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(launcher.launched, QList<QUrl> { QUrl(u"https://maps.example.com/?q=1"_s) });
    }

    // Only links for a browser or a maps application reach the launcher; everything else ends
    // in the logged "Could not launch" error.
    void opensOnlySafeSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("canLaunch");
        QTest::addColumn<bool>("launched");

        QTest::newRow("https") << "https://maps.example.com/dir/?api=1&destination=33.7,-118.1" << true
                               << true;
        QTest::newRow("http") << "http://maps.example.com/?q=clinic" << true << true;
        QTest::newRow("geo") << "geo:33.78091,-118.18131" << true << true;
        QTest::newRow("upper-case scheme") << "HTTPS://maps.example.com/" << true << true;
        QTest::newRow("file") << "file:///etc/passwd" << true << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << false;
        QTest::newRow("custom handler") << "steam://run/1" << true << false;
        QTest::newRow("no handler") << "https://maps.example.com/" << false << false;
    }

    void opensOnlySafeSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, canLaunch);
        QFETCH(bool, launched);

        test::LogCapture log;
        test::RecordingUrlLauncher launcher;
        launcher.canLaunchAnswer = canLaunch;
        ClickableAddress view(addressWith(link.toStdString()), u"Address"_s, &launcher);
        view.resize(300, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget *link_ = view.findChild<BorderContainer *>()->child();
        QTest::mouseClick(link_, Qt::LeftButton, {}, QPoint(40, 10));

        if (launched) {
            QCOMPARE(launcher.launched, QList<QUrl> { QUrl(link) });
            QCOMPARE(launcher.launched.first().toString(), QUrl(link).toString());
            QVERIFY(log.matching(u"Could not launch"_s).isEmpty());
        } else {
            QVERIFY(launcher.launched.isEmpty());
            if (!canLaunch)
                QCOMPARE(launcher.asked.size(), 1);
            else
                QVERIFY(launcher.asked.isEmpty());
            QCOMPARE(log.matching(u"Error opening directions: Could not launch "_s + link).size(), 1);
        }
    }

    void addressWithoutDirectionsFailsBeforeAskingTheLauncher()
    {
        test::LogCapture log;
        test::RecordingUrlLauncher launcher;
        ClickableAddress view(addressWith(nullptr), u"Address"_s, &launcher);
        view.activate();
        QVERIFY(launcher.asked.isEmpty());
        QCOMPARE(log.matching(u"Error opening directions: "_s).size(), 1);
    }

    void addressWithoutTextShowsThePlaceholder()
    {
        test::LogCapture log;
        test::RecordingUrlLauncher launcher;
        ClickableAddress view(addressWith("https://maps.example.com/", false), u"Address"_s, &launcher);
        QVERIFY(view.failed());
        QCOMPARE(log.matching(u"ClickableAddress error: "_s).size(), 1);
    }
};

QTEST_MAIN(tst_ClickableAddress)
#include "tst_ClickableAddress.moc"
