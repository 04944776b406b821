/*
 * Drives the detail pages of a navigator against a scripted HTTP server: opening them from a card
 * or a bare identity, going back, and failed fetches with their retry. A Chain registers the
 * answers, puts a doctor card on the home page and shows the window. An opened detail starts as a
 * loading page, which the detail or an error page then replaces, so the tests poll for the page on
 * top. Home alone is depth 1 of the stack, and each detail adds one. Tests that need other answers
 * register them after building the Chain and before the fetch.
 */
#include "DetailTestSupport.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/cards/DoctorAtLocationCard.h"
#include "ui/cards/DoctorCard.h"
#include "ui/cards/LocationForDoctorCard.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/detail/MultiItemView.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/PinnedHeaderList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// These two have to equal the names in the served answers, since the tests compare them with the
// records and the return links.
const QString doctorName = u"Dana Q. Whitfield, MD"_s;
const QString locationName = u"Harbor Heart Clinic - Long Beach"_s;

test::ScriptedHttpServer::Response jsonReply(int status, std::string body)
{
    test::ScriptedHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// The service: the doctor P-1001 practises at L-77, where 30 providers (all P-1001) practise.
void serveChain(test::ScriptedHttpServer &server)
{
    const std::string doctor = test::doctorDetailAnswer().dump();
    const std::string location = test::locationDetailAnswer([](Json &detail) {
                                     // Copied out before the list is emptied on the next line; the
                                     // 30 copies make the location page long enough to scroll.
                                     Json provider = detail["providers"][0];
                                     detail["providers"] = Json::array();
                                     for (int i = 0; i < 30; ++i)
                                         detail["providers"].push_back(provider);
                                 }).dump();
    // The lambda holds both answers by value, since it is called after this function has returned.
    // The failure tests count on a later registration for the same path taking over from this one.
    server.on("/api/v1/vozurive/detail",
              [doctor, location](const test::ScriptedHttpServer::RecordedRequest &request) {
                  if (request.target.find("ID=P-1001") != std::string::npos)
                      return jsonReply(200, doctor);
                  if (request.target.find("ID=L-77") != std::string::npos)
                      return jsonReply(200, location);
                  return jsonReply(404, R"({"error":"not found"})");
              });
}

// Server, navigator, home page, context and page requests come from CardFixture; this adds the
// served answers and a doctor card to start from.
struct Chain : test::CardFixture
{
    // A QPointer, because the card belongs to the home page once it is in the layout, and one test
    // deletes it early.
    QPointer<DoctorCard> card;

    Chain()
    {
        serveChain(server);
        auto *column = new QVBoxLayout(home);
        card = new DoctorCard(
            Doctor::fromJson(std::nullopt, test::parsed(test::fixture(u"records/doctor-search.json"_s))),
            ProfileImageType::square, context, test::detailOptions());
        column->addWidget(card);
        column->addStretch(1);
        navigator.resize(800, 900);
        navigator.show();
        // A window that is never exposed ends the run, whereas an inactive one only gives a
        // warning, since it matters to the focus checks alone.
        if (!QTest::qWaitForWindowExposed(&navigator))
            qFatal("no window");
        navigator.activateWindow();
        if (!QTest::qWaitForWindowActive(&navigator))
            qWarning("the window is not active: focus checks may fail");
    }

    // The detail screen on top once its display pass is shown, or nullptr.
    SearchDetail *shownDetail() const
    {
        // The cast gives null while home, a loading page or an error page is on top, and
        // bodyView() is null until the display is there, so callers can simply poll this method.
        auto *detail = qobject_cast<SearchDetail *>(navigator.top());
        return detail && detail->bodyView() ? detail : nullptr;
    }
};

} // namespace

// Each test builds its own Chain, so the server, the window and the stack start afresh.
class tst_DetailNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Goes from doctor to location to provider and back, opening by Return, mouse and Space and
    // returning by Escape, Alt+Left and the link, so that each way is used once.
    void openingAndReturningAlongTheChain()
    {
        Chain chain;
        chain.card->setFocus();
        QTest::keyClick(chain.card, Qt::Key_Return);
        // Checked without waiting: the loading page has to be on top as soon as the key press is
        // handled.
        QVERIFY(qobject_cast<LoadingScreen *>(chain.navigator.top()));
        QTRY_VERIFY(chain.shownDetail());
        // A QPointer, so that the isNull() check further down can tell that the page was destroyed
        // after it was left.
        QPointer<SearchDetail> doctor = chain.shownDetail();
        QCOMPARE(doctor->returnLink()->text(), u"Return to matches"_s);

        auto *locationCard = doctor->bodyView()->findChild<LocationForDoctorCard *>();
        QVERIFY(locationCard);
        QTest::mouseClick(locationCard, Qt::LeftButton, {}, QPoint(locationCard->width() - 10, 10));
        // The page being left would satisfy shownDetail() until the next one takes over, so the
        // wait also asks for a different page.
        QTRY_VERIFY(chain.shownDetail() && chain.shownDetail() != doctor);
        QPointer<SearchDetail> location = chain.shownDetail();
        QCOMPARE(location->returnLink()->text(), u"Return to "_s + doctorName);
        QCOMPARE(location->record().name(), locationName);

        auto *providerCard = location->bodyView()->findChild<DoctorAtLocationCard *>();
        QVERIFY(providerCard);
        providerCard->setFocus();
        QTest::keyClick(providerCard, Qt::Key_Space);
        QTRY_VERIFY(chain.shownDetail() && chain.shownDetail() != location);
        QPointer<SearchDetail> provider = chain.shownDetail();
        QCOMPARE(provider->returnLink()->text(), u"Return to "_s + locationName);
        QCOMPARE(chain.navigator.depth(), 4);

        // Back by Escape, by Alt+Left and by the "Return to " link; each page goes, and focus goes
        // back to the card that opened it.
        QTest::keyClick(provider, Qt::Key_Escape);
        QCOMPARE(chain.navigator.top(), location.data());
        // The page below is on top at once, but the one that was left may be destroyed only when
        // more events run, so this is polled.
        QTRY_VERIFY(provider.isNull());
        QCOMPARE(QApplication::focusWidget(), providerCard);
        QTest::keyClick(location, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(chain.navigator.top(), doctor.data());
        QTRY_VERIFY(location.isNull());
        QCOMPARE(QApplication::focusWidget(), locationCard);
        QTest::mouseClick(doctor->returnLink(), Qt::LeftButton);
        QCOMPARE(chain.navigator.top(), chain.home);
        QTRY_VERIFY(doctor.isNull());
        QCOMPARE(QApplication::focusWidget(), chain.card.data());
    }

    void tenLevelsDeepAndBack()
    {
        Chain chain;
        chain.card->open();
        QList<QPointer<SearchDetail>> opened;
        for (int level = 0; level < 10; ++level) {
            QTRY_VERIFY(chain.shownDetail() && (opened.isEmpty() || chain.shownDetail() != opened.last()));
            SearchDetail *top = chain.shownDetail();
            opened.append(top);
            // Level 0 was opened from the list. Level 1 is the location opened from the doctor, so
            // it returns to doctorName; level 2 is the doctor again, opened from the location, so
            // it returns to locationName.
            const QString expected = level == 0 ? u"matches"_s : level % 2 == 1 ? doctorName : locationName;
            QCOMPARE(top->returnTo(), expected);
            // The tenth page stays on top; opening one more would break the depth of 11 expected
            // below, which is home plus ten pages.
            if (level == 9)
                break;
            if (top->record().isDoctor())
                top->bodyView()->findChild<LocationForDoctorCard *>()->open();
            else
                top->bodyView()->findChild<DoctorAtLocationCard *>()->open();
        }
        QCOMPARE(chain.navigator.depth(), 11);
        for (int level = 9; level >= 0; --level) {
            QTest::keyClick(opened.at(level), Qt::Key_Escape);
            // Leaving level 9 takes the depth from 11 to 10, and leaving level 0 brings it down to
            // 1, home alone.
            QCOMPARE(chain.navigator.depth(), level + 1);
        }
        for (const QPointer<SearchDetail> &page : opened)
            QTRY_VERIFY(page.isNull());
        QCOMPARE(chain.navigator.top(), chain.home);
    }

    void goingBackFindsTheScreenAsItWas()
    {
        Chain chain;
        chain.card->open();
        QTRY_VERIFY(chain.shownDetail());
        chain.shownDetail()->bodyView()->findChild<LocationForDoctorCard *>()->open();
        QTRY_VERIFY(chain.shownDetail() && chain.shownDetail()->record().isLocation());
        QPointer<SearchDetail> location = chain.shownDetail();
        QScrollBar *bar = location->bodyView()->scrollView()->verticalScrollBar();
        // A scroll bar limits setValue() to its maximum, so on a shorter page the value would
        // never become 600 and the last comparison would fail for the wrong reason.
        QVERIFY(bar->maximum() > 600);
        bar->setValue(600);
        QWidget *shownBefore = location->displayRoot();
        const QList<DoctorAtLocationCard *> cards =
            location->bodyView()->findChildren<DoctorAtLocationCard *>();
        QCOMPARE(cards.size(), 30);
        cards.at(12)->open();
        QTRY_VERIFY(chain.shownDetail() && chain.shownDetail() != location);
        QTest::keyClick(chain.shownDetail(), Qt::Key_Escape);
        QCOMPARE(chain.navigator.top(), location.data());
        QCOMPARE(location->displayRoot(), shownBefore); // not built again
        QCOMPARE(bar->value(), 600);
    }

    // Only the HTTP error expects a retry button; the three answers with status 200 did arrive but
    // cannot be used, and expect none.
    void aFailedFetchSaysWhatFailedAndOffersTheWayBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("retryOffered");
        QTest::newRow("service error")
            << 500 << R"({"error":"boom"})"
            << u"The service could not answer (HTTP status 500). Try again in a moment."_s << true;
        QTest::newRow("not JSON") << 200 << u"<html>maintenance</html>"_s
                                  << u"The answer of the service could not be read."_s << false;
        QTest::newRow("no record") << 200 << R"({"id_type":"doctor","ID":"P-1001"})"
                                   << u"The service sent no details for it."_s << false;
        // Here a detail is present, but its provider_id is the number 7; this has to be reported
        // in the same words as a body that is not JSON.
        QTest::newRow("unreadable record")
            << 200 << R"({"id_type":"doctor","ID":"P-1001","detail":{"provider_id":7}})"
            << u"The answer of the service could not be read."_s << false;
    }

    void aFailedFetchSaysWhatFailedAndOffersTheWayBack()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, reason);
        QFETCH(bool, retryOffered);
        Chain chain;
        // Takes the place of the answers registered by Chain, and has to do so before the card is
        // opened.
        chain.server.on("/api/v1/vozurive/detail", jsonReply(status, body.toStdString()));
        test::LogCapture log;
        chain.card->open();
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(chain.navigator.top()));
        QCOMPARE(log.matching(u"Error getting doctor detail: "_s).size(), 1);
        auto *page = qobject_cast<DetailErrorPage *>(chain.navigator.top());
        QCOMPARE(page->message(),
                 u"The details of the doctor "_s + doctorName + u" could not be loaded. "_s + reason);
        QCOMPARE(page->retryButton() != nullptr, retryOffered);
        QCOMPARE(page->backButton()->text(), u"Return to matches"_s);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QCOMPARE(chain.navigator.top(), chain.home);
        QCOMPARE(chain.navigator.depth(), 1);
    }

    void anUnreachableServiceIsSaidAndTryingAgainShowsTheDetail()
    {
        Chain chain;
        chain.server.on("/api/v1/vozurive/detail", jsonReply(503, R"({"error":"starting"})"));
        // Focus on the card gives the last check of this test a place for the focus to return to.
        chain.card->setFocus();
        chain.card->open();
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(chain.navigator.top()));
        auto *page = qobject_cast<DetailErrorPage *>(chain.navigator.top());
        QVERIFY(page->retryButton());
        // The keyboard lands on "Try again".
        QCOMPARE(QApplication::focusWidget(), page->retryButton());

        // The working answers have to be back before the button is pressed, since the press starts
        // the new fetch.
        serveChain(chain.server);
        QTest::keyClick(page->retryButton(), Qt::Key_Space);
        QVERIFY(qobject_cast<LoadingScreen *>(chain.navigator.top()));
        QTRY_VERIFY(chain.shownDetail());
        QCOMPARE(chain.navigator.depth(), 2); // the loading and error pages were replaced, not stacked
        QCOMPARE(chain.shownDetail()->record().name(), doctorName);
        QTest::keyClick(chain.shownDetail(), Qt::Key_Escape);
        QCOMPARE(chain.navigator.top(), chain.home);
        QTRY_COMPARE(QApplication::focusWidget(), chain.card.data());
    }

    // The retry has to work from what the request holds: the detail still names "matches" as the
    // place to return to, although the card that opened it no longer exists.
    void tryingAgainAfterTheCardIsGoneStillShowsTheDetail()
    {
        Chain chain;
        chain.server.on("/api/v1/vozurive/detail", jsonReply(503, R"({"error":"starting"})"));
        chain.card->open();
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(chain.navigator.top()));
        auto *page = qobject_cast<DetailErrorPage *>(chain.navigator.top());
        QVERIFY(page->retryButton());
        // A new search replaced the list meanwhile: the request names the record, not the card.
        delete chain.card.data();

        serveChain(chain.server);
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(chain.shownDetail());
        QCOMPARE(chain.shownDetail()->record().id(), u"P-1001"_s);
        QCOMPARE(chain.shownDetail()->returnTo(), u"matches"_s);
    }

    // The kind travels as an int and is turned back by RecordKind(kind) in the test. The location
    // row gives no return text, so that case is covered as well.
    void aDetailOpensFromItsIdentityAlone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("returnTo");
        QTest::newRow("doctor") << int(RecordKind::doctor) << u"P-1001"_s << doctorName << u"saved"_s;
        QTest::newRow("location") << int(RecordKind::location) << u"L-77"_s << locationName << QString();
    }

    void aDetailOpensFromItsIdentityAlone()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, returnTo);
        Chain chain;
        test::LogCapture log;
        chain.pages.requestDetail({ .kind = RecordKind(kind),
                                    .id = id,
                                    .name = name,
                                    .loadingText = u"Loading details for "_s + name,
                                    .returnTo = returnTo,
                                    .searchOptions = test::detailOptions() });
        auto *loading = qobject_cast<LoadingScreen *>(chain.navigator.top());
        QVERIFY(loading);
        QCOMPARE(loading->message(), u"Loading details for "_s + name);
        QTRY_VERIFY(chain.shownDetail());
        QCOMPARE(chain.shownDetail()->record().id(), id);
        QCOMPARE(chain.shownDetail()->returnTo(), returnTo);
        const auto requests = chain.server.requestsTo("/api/v1/vozurive/detail");
        // One opening must cause exactly one fetch; the check also has to come before front(),
        // which needs a list that is not empty.
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(requests.front().target).contains(u"ID="_s + id));
        QVERIFY(log.matching(u"Error getting"_s).isEmpty());
    }

    // An identity the service does not know (status 404) is said as such, in its kind's words, and
    // asking again is not offered: it would get the same answer.
    void anUnknownIdentityIsSaidAsSuch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("doctor") << int(RecordKind::doctor) << u"P-404"_s << u"No doctor with the ID P-404."_s;
        QTest::newRow("location") << int(RecordKind::location) << u"L-404"_s
                                  << u"No location with the ID L-404."_s;
    }

    void anUnknownIdentityIsSaidAsSuch()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, message);
        Chain chain;
        test::LogCapture log;
        chain.pages.requestDetail({ .kind = RecordKind(kind),
                                    .id = id,
                                    .name = u"Gone Clinic"_s,
                                    .loadingText = u"Loading details for Gone Clinic"_s,
                                    .returnTo = u"matches"_s,
                                    .searchOptions = nullptr });
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(chain.navigator.top()));
        QCOMPARE(log.matching(u"Error getting "_s + toString(RecordKind(kind)) + u" detail: "_s).size(), 1);
        auto *page = qobject_cast<DetailErrorPage *>(chain.navigator.top());
        // For a 404 the message identifies the record by its ID, while the name from the request
        // is expected in the title.
        QCOMPARE(page->message(), message);
        QCOMPARE(page->appBar()->title(), u"Gone Clinic"_s);
        QVERIFY(!page->retryButton());
        QCOMPARE(page->backButton()->text(), u"Return to matches"_s);
        // With no retry button on the page, the focus goes to the way back, so the keyboard can
        // leave at once.
        QCOMPARE(QApplication::focusWidget(), page->backButton());
    }
};

// Supplies main() with a QApplication; the .moc include after it holds the meta-object code of the
// class declared in this .cpp file, without which its slots could not be called.
QTEST_MAIN(tst_DetailNavigation)
#include "tst_DetailNavigation.moc"
