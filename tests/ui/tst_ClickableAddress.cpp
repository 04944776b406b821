/*
 * Checks ClickableAddress as a link: what it shows and announces, which part of it takes a click,
 * and which links get as far as being opened. A link has to pass a scheme check, then canLaunch,
 * before launch is called; the recording launcher notes how far it came, and the captured log
 * holds the error of one that stopped on the way. The tests drive the view by key, by mouse or
 * through activate().
 */
#include "KeyboardTestSupport.h"
#include "RecordingUrlLauncher.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/TextBlock.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Null directions leave the key out of the JSON instead of storing a null, and `withText` false
// leaves out the address text; the location name and city are there either way.
Address addressWith(const Json &directions, bool withText = true)
{
    Json json = { { "location_name", "Harbor Clinic" }, { "city", "Long Beach" } };
    if (withText)
        json["address"] = "100 Ocean Blvd, Long Beach, CA 90802";
    if (!directions.is_null())
        json["location_directions"] = directions;
    return Address::fromJson(test::parsed(json));
}

// Stands in for the card around an address: it takes the presses and releases that reach it.
class ClickRecorder : public QWidget
{
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Qt hands a mouse event on to the parent when a widget ignores it, so a count rises only
        // if the widgets on top of the card let the event through. Accepting it ends its way here.
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        ++releases;
        event->accept();
    }
};

// Clicks at a point of the window the way the window system does: on the deepest widget there.
void clickAt(QWidget *window, QPoint point)
{
    QWidget *target = window->childAt(point);
    if (!target)
        target = window;
    // mouseClick sends to the widget it is given and does not look for a child under the point, so
    // the target is found first and the point is put into its coordinates.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, point));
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
        // With no children, the label is the one thing a screen reader meets here; the pin and the
        // text are not separate nodes.
        QCOMPARE(iface->childCount(), 0);
        auto *box = view.findChild<BorderContainer *>(u"ClickableAddress"_s);
        QVERIFY(box);
        QCOMPARE(box->options().padding.top(), 2);
    }

    // Focus lands on the address as one link, heard with its label; Enter opens the directions.
    void addressIsOneFocusableLink()
    {
        // Declared before the window, so it outlives the view that is given a pointer to it.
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
        // This check moves the focus to `before` and back again, leaving it on the view, where the
        // next Tab has to start.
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
        // Schemes are case-insensitive and QUrl stores them in lower case, so this row behaves
        // like https.
        QTest::newRow("upper-case scheme") << "HTTPS://maps.example.com/" << true << true;
        // In this row and the next two the launcher would say yes, so the refusal has to come from
        // the scheme.
        QTest::newRow("file") << "file:///etc/passwd" << true << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << false;
        QTest::newRow("custom handler") << "steam://run/1" << true << false;
        // Here the scheme passes and the launcher's own answer stops the link.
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

        // The recording launcher answers without suspending, so the results are read right after
        // the click.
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

    // On a wide card the address row is much wider than its text: only the pin and the text open
    // the directions; a click beside them reaches the card, as anywhere else on it.
    void tapAreaIsWhatItDraws_data()
    {
        // "pin", "text", "end" (the text's right end) or "row" (the row's right end)
        QTest::addColumn<QString>("where");
        // Pixels to the right of the spot that `where` names; negative values go left.
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("launches");
        QTest::newRow("on the pin") << u"pin"_s << 0 << true;
        QTest::newRow("on the start of the text") << u"text"_s << 4 << true;
        QTest::newRow("on the end of the text") << u"end"_s << -3 << true;
        QTest::newRow("just right of the text") << u"end"_s << 6 << false;
        QTest::newRow("230 px right of the text") << u"end"_s << 230 << false;
        QTest::newRow("at the right end of the row") << u"row"_s << -3 << false;
    }

    void tapAreaIsWhatItDraws()
    {
        QFETCH(QString, where);
        QFETCH(int, dx);
        QFETCH(bool, launches);
        test::RecordingUrlLauncher launcher;
        ClickRecorder card;
        auto *column = new QVBoxLayout(&card);
        auto *view =
            new ClickableAddress(addressWith("https://maps.example.com/?q=1"), u"Address"_s, &launcher);
        column->addWidget(view);
        column->addStretch(1);
        card.resize(1300, 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *text = view->findChild<TextBlock *>();
        QVERIFY(text);
        // The text has to fit on one line, or its advance width would not tell where the drawn
        // text ends.
        QCOMPARE(text->linesFor(text->width()).size(), 1);
        const int textWidth = int(QFontMetricsF(text->font()).horizontalAdvance(text->text()));
        // Leaves enough room for the click 230 px past the text to be still inside the row and
        // well short of its right end.
        QVERIFY2(text->width() > textWidth + 500, "the row is not much wider than its text");
        const int middle = text->height() / 2;
        QWidget *link = view->findChild<BorderContainer *>()->child();
        // Covers "end", and the other spots replace it below. For a text 250 px wide, dx -3 gives
        // x = 247, still on the text, and dx 6 gives x = 256, just past it.
        QPoint point = text->mapTo(&card, QPoint(textWidth + dx, middle));
        if (where == u"pin")
            point = link->mapTo(&card, QPoint(10, 12));
        else if (where == u"text")
            point = text->mapTo(&card, QPoint(dx, middle));
        else if (where == u"row")
            point = text->mapTo(&card, QPoint(text->width() + dx, middle));
        // The point has to lie within the view's width; a click outside it would reach the card
        // anyway and prove nothing.
        QVERIFY(point.x() < view->mapTo(&card, QPoint(view->width(), 0)).x());

        // The window gave its first Tab stop the focus: a click decides it anew.
        view->clearFocus();
        clickAt(&card, point);
        if (launches) {
            QTRY_COMPARE(launcher.launched, QList<QUrl> { QUrl(u"https://maps.example.com/?q=1"_s) });
            // The link uses up both halves of a click that launches, so the card must see neither
            // the press nor the release.
            QCOMPARE(card.presses, 0);
            QCOMPARE(card.releases, 0);
            QTRY_VERIFY(view->hasFocus());
        } else {
            QCOMPARE(card.presses, 1);
            QCOMPARE(card.releases, 1);
            QVERIFY(!view->hasFocus());
            // A launch that should not happen gives nothing to poll for, so the event loop runs
            // briefly to let a late one show up.
            QTest::qWait(20);
            QVERIFY(launcher.asked.isEmpty());
            QVERIFY(launcher.launched.isEmpty());
        }
    }

    void addressWithoutDirectionsFailsBeforeAskingTheLauncher()
    {
        test::LogCapture log;
        test::RecordingUrlLauncher launcher;
        ClickableAddress view(addressWith(nullptr), u"Address"_s, &launcher);
        // Called directly, so the view needs no window and no click. The missing directions are
        // reported once in the log.
        view.activate();
        QVERIFY(launcher.asked.isEmpty());
        QCOMPARE(log.matching(u"Error opening directions: "_s).size(), 1);
    }

    void addressWithoutTextShowsThePlaceholder()
    {
        test::LogCapture log;
        test::RecordingUrlLauncher launcher;
        // The location name and city are still given, but they do not stand in for the missing
        // address text.
        ClickableAddress view(addressWith("https://maps.example.com/", false), u"Address"_s, &launcher);
        QVERIFY(view.failed());
        QCOMPARE(log.matching(u"ClickableAddress error: "_s).size(), 1);
    }
};

QTEST_MAIN(tst_ClickableAddress)
#include "tst_ClickableAddress.moc"
