/*
 * Runs the whole search panel against a scripted HTTP server and compares what the user sees and
 * hears with what was sent. A test builds its own Panel, registers an answer, then types a
 * keyword; the widget sends the request, updates its state and emits searchFinished, which is the
 * usual signal that the header, list and failure notice can be checked. Later steps, such as a
 * filter, a sort order or a retry, start further searches, so the expected finish count grows by
 * one for each. Log lines serve as evidence for steps that leave no trace on screen.
 */
#include "KeyboardTestSupport.h"
#include "core/search/ParameterChoice.h"
#include "search_Fixture.h"
#include "ui/cards/ProviderBadge.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/widgets/FailureNotice.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/StarRatingBar.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

QString accessibleName(QWidget *widget)
{
    // The interface may be null; the empty name returned then makes a comparison fail without a
    // crash.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name) : QString();
}

// A panel on screen over the scripted service.
struct Panel
{
    // Declared before the widget, which is built from its context and options, and therefore
    // destroyed after it. The spy comes last because it needs the constructed widget.
    SearchFixture fixture;
    VozuriveWidget widget;
    QSignalSpy finished;

    explicit Panel(VozuriveType type = VozuriveType::doctors)
        : widget(type, fixture.context, fixture.options, ProfileImageType::square)
        , finished(&widget, &VozuriveWidget::searchFinished)
    {
        widget.resize(520, 700);
        // Without a shown window every isVisible() check below would be false, since a widget is
        // visible only together with its ancestors.
        widget.show();
    }

    const char *path() const { return widget.searchingDoctors() ? doctorsPath : locationsPath; }

    // Types a keyword and presses Enter; waits for the search to be shown.
    void submit(const QString &keyword)
    {
        // The wait is for one finish more than before, so submit() can be repeated and mixed with
        // other searches. It also returns after a search that failed for lack of a connection or
        // time, as the outage and time-out tests rely on.
        const int before = int(finished.count());
        QLineEdit *edit = widget.typeahead()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, keyword);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(finished.count(), before + 1);
    }

    // Lets a test choose filters and sort orders directly, without working the header's controls.
    VozuriveState &state() const { return widget.state(); }

    // Sets the reply for requests from now on; calling it again between two searches changes what
    // the next one gets.
    void answer(const Json &body, int status = 200) { fixture.server.on(path(), jsonAnswer(body, status)); }

    ScriptedHttpServer::RecordedRequest lastRequest() const
    {
        // Needs a request on the panel's own path, so it belongs after a finished search.
        return fixture.server.requestsTo(path()).back();
    }
    int requestCount() const { return int(fixture.server.requestsTo(path()).size()); }
};

} // namespace

class tst_SearchPanel : public QObject
{
    Q_OBJECT

private slots:
    void keywordSearchFillsListAndHeader()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        // Starts after the panel is built and just before the search, so that the counts of one
        // below belong to this search.
        LogCapture log;
        panel.submit(u"heart care"_s);

        QCOMPARE(panel.requestCount(), 1);
        const auto request = panel.lastRequest();
        QCOMPARE(queryValues(request, u"keyword"_qs), QStringList { u"heart care"_qs });
        // The keyword was the only input; the care-team number, the sort code and the radius come
        // from the fixture and the defaults.
        QCOMPARE(queryValues(request, u"my_providers"_qs), QStringList { u"5990"_qs });
        QCOMPARE(queryValues(request, u"sort_by_code"_qs), QStringList { u"D"_qs });
        QCOMPARE(queryValues(request, u"max_radius_miles"_qs), QStringList { u"25"_qs });

        SearchStatusHeader *header = panel.widget.statusHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->text(), u"3 doctors within 25 mi ordered by Distance"_qs);
        // The spoken text is not the visible one: it says "miles" for "mi" and has two spaces
        // before the number. The comparison is exact, so both spaces count.
        QCOMPARE(accessibleName(header->node()), u"3 doctors within  25 miles ordered by Distance"_qs);
        QCOMPARE(accessibleName(header->radiusLink()), u"Search for doctors within a specific range"_qs);
        QCOMPARE(accessibleName(header->sortLink()), u"Order doctors by a specific criteria"_qs);
        QVERIFY(header->filterButton()->isVisible());
        QCOMPARE(header->filterButton()->text(), u"Apply Filters"_qs);
        // Hidden because no filter has been chosen yet, although the answer offers filters to
        // apply.
        QVERIFY(!header->clearFiltersButton()->isVisible());

        QCOMPARE(panel.widget.resultList()->count(), 3);
        // count() tells how many matches there are, while cardAt() gives null for a card that is
        // not built, so this shows that a card really exists.
        QVERIFY(panel.widget.resultList()->cardAt(0));
        QVERIFY(!panel.state().loadingData());
        QCOMPARE(panel.widget.typeahead()->text(), u"heart care"_qs);

        QCOMPARE(log.matching(u"Typeahead selected doctor keyword: heart care"_qs).size(), 1);
        const QStringList parameters = log.matching(u"Doctor search parameters: "_qs);
        QCOMPARE(parameters.size(), 1);
        QVERIFY(parameters[0].contains(u"keyword: heart care"_qs));
        QVERIFY(parameters[0].contains(u"myProviders: [5990]"_qs));
        QCOMPARE(log.matching(u"Found 3 doctor matches"_qs).size(), 1);
        QCOMPARE(log.matching(u"SearchURL: "_qs).size(), 1);
    }

    // Tab visits every control of a searched panel: each is heard by name, can act and shows that
    // it has focus; nothing else takes a Tab stop.
    void everyTabStopIsHeardActsAndShowsFocus()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 2, doctorFilterCounts()));
        panel.submit(u"heart"_s);
        // Keyboard focus moves only within an active window; the walk through the Tab stops would
        // otherwise depend on the window system's timing.
        QVERIFY(QTest::qWaitForWindowActive(&panel.widget));
        panel.widget.typeahead()->lineEdit()->setFocus();

        const QList<QWidget *> stops = test::tabCycle();
        QVERIFY(stops.contains(panel.widget.typeahead()->clearButton()));
        QVERIFY(stops.contains(panel.widget.resultList()->cardAt(1)));
        // The cards are stops themselves. If the scroll area took focus too, the user would meet
        // an extra stop that has nothing to act on.
        QVERIFY(!stops.contains(panel.widget.resultList()));
        QCOMPARE(test::firstFaultyTabStop(stops), QString());
    }

    // On a wide window the box, the header's content and the cards keep to a centred readable
    // column; on a narrow one they use the whole width.
    void wideWindowKeepsAReadableColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 480;
        QTest::newRow("wide") << 1280;
    }

    void wideWindowKeepsAReadableColumn()
    {
        QFETCH(int, width);

        Panel panel;
        panel.widget.resize(width, 700);
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        panel.submit(u"heart"_s);
        const int centre = width / 2;
        // Checks three things: the part is no wider than the column, its centre is within slack of
        // the window's centre, and in a narrow window it fills the width but for slack on both
        // sides. For a width of 480 and a slack of 12 the centre is 240 and the part must be at
        // least 456 wide, if the column is no narrower than the window.
        const auto checkColumn = [&](QWidget *part, int slack) {
            // Parts sit at different depths in the widget tree, so their positions are mapped to
            // the panel before they are compared with its centre.
            const QRect box(part->mapTo(&panel.widget, QPoint(0, 0)), part->size());
            const QByteArray what = part->metaObject()->className();
            QVERIFY2(box.width() <= readableWidth, what);
            QVERIFY2(qAbs(box.center().x() - centre) <= slack, what);
            if (width <= readableWidth)
                QVERIFY2(box.width() >= width - 2 * slack, what);
        };
        checkColumn(panel.widget.typeahead()->lineEdit()->parentWidget(), 12);
        // Cards are built on demand, so the three are awaited first; measuring a card that does
        // not exist yet would use a null pointer.
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY(panel.widget.resultList()->cardAt(i));
        for (int i = 0; i < 3; ++i)
            checkColumn(panel.widget.resultList()->cardAt(i), 12);
        // The filter button stands at the right end of the column, not of the window.
        QPushButton *filter = panel.widget.statusHeader()->filterButton();
        const int filterRight = filter->mapTo(&panel.widget, QPoint(filter->width(), 0)).x();
        QVERIFY(filterRight <= centre + readableWidth / 2);
        // The column's right edge can lie beyond a narrow window, hence the smaller of the two.
        // With a width of 480 and a column at least that wide the limit is 480, so the button must
        // end at 456 or further right.
        QVERIFY(filterRight >= qMin(width, centre + readableWidth / 2) - 24);
    }

    // The stars a user sets on a result card stay with its match when the card is released far off
    // screen and built again; a new search shows the answer's ratings again.
    void chosenStarsOutliveTheCard_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::newRow("doctor cards") << true;
        QTest::newRow("location cards") << false;
    }

    void chosenStarsOutliveTheCard()
    {
        QFETCH(bool, doctors);
        Panel panel(doctors ? VozuriveType::doctors : VozuriveType::locations);
        // Sixty matches make the list long enough for the first card to be released when the bar
        // is at its end.
        panel.answer(searchAnswer(doctors, 60));
        panel.submit(u"care"_s);
        LazyCardList *list = panel.widget.resultList();
        // Looks the badge up afresh at each call, because a card that is built again has a new
        // badge and a kept pointer would dangle. Null means no card or no badge.
        const auto badgeAt = [list](int index) {
            QWidget *card = list->cardAt(index);
            return card ? card->findChild<ProviderBadge *>() : nullptr;
        };
        // A QPointer turns null when its widget is deleted, which is how the test sees that the
        // card was destroyed and not merely hidden.
        QPointer<QWidget> first = list->cardAt(0);
        QVERIFY(first && badgeAt(0) && badgeAt(1));
        // Read from the first card but later compared with the second one as well, so the scripted
        // answer has to rate both the same.
        const std::optional<double> answered = badgeAt(0)->rating();
        QVERIFY(answered);

        // A click on the second star's right half sets two stars.
        LogCapture log;
        const QRectF stars = badgeAt(0)->starsRect();
        // Three pixels past the middle of the second star. If a star were 20 wide, the second
        // would span 20 to 40 and x would be 33.
        const qreal x = ProviderBadge::starSize * 1.5 + 3;
        const double chosen = StarRatingBar::ratingAt(x, ProviderBadge::starSize);
        QCOMPARE(chosen, 2.0);
        // ratingAt() measures from the left edge of the stars, a click from the left edge of the
        // badge, so the offset of the stars is added.
        QTest::mouseClick(badgeAt(0), Qt::LeftButton, {},
                          QPointF(stars.left() + x, stars.center().y()).toPoint());
        QCOMPARE(badgeAt(0)->rating(), std::optional(chosen));
        QCOMPARE(log.matching(u"Rating updated to "_s).size(), 1);

        // Scrolled far away (with the focus elsewhere, which keeps a card) the card is released; back
        // at the top it is built again and shows the stars the user set, and only on its own match.
        panel.widget.typeahead()->lineEdit()->setFocus();
        const int built = list->builtCount();
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The list gives up the card at once, but the widget is deleted a little later, so the
        // first check is immediate and the second waits.
        QVERIFY(!list->cardAt(0));
        QTRY_VERIFY(first.isNull());
        bar->setValue(0);
        // The build count must have grown; otherwise the stars could come from a card that had
        // been kept, and the test would prove nothing about the match remembering them.
        QVERIFY(list->builtCount() > built);
        QVERIFY(badgeAt(0) && badgeAt(1));
        QCOMPARE(badgeAt(0)->rating(), std::optional(chosen));
        QCOMPARE(badgeAt(1)->rating(), answered);
        // Showing the kept stars is not a new change.
        QCOMPARE(log.matching(u"Rating updated to "_s).size(), 1);

        // A new search replaces the matches, and with them what was set on their cards.
        panel.submit(u"clinic"_s);
        QVERIFY(badgeAt(0));
        // The scripted answer is the same for both searches, so a return to the old rating can
        // only come from the matches having been replaced.
        QCOMPARE(badgeAt(0)->rating(), answered);
    }

    void headerWording_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<int>("matches");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("filterButton");

        QTest::newRow("one doctor") << true << 1 << u"1 doctor within 25 mi ordered by Distance"_qs
                                    << u"1 doctor within  25 miles ordered by Distance"_qs << true;
        // With no matches the visible text drops the sort order and the filter button goes, while
        // the spoken label keeps "ordered by Distance".
        QTest::newRow("no doctors") << true << 0 << u"0 doctors within 25 mi"_qs
                                    << u"0 doctors within  25 miles ordered by Distance"_qs << false;
        QTest::newRow("one location") << false << 1 << u"1 location within 25 mi ordered by Distance"_qs
                                      << u"1 location within  25 miles ordered by Distance"_qs << true;
        QTest::newRow("locations") << false << 4 << u"4 locations within 25 mi ordered by Distance"_qs
                                   << u"4 locations within  25 miles ordered by Distance"_qs << true;
    }

    void headerWording()
    {
        QFETCH(bool, doctors);
        QFETCH(int, matches);
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(bool, filterButton);

        Panel panel(doctors ? VozuriveType::doctors : VozuriveType::locations);
        // Filter counts are sent in all rows, even with no matches, so a hidden filter button
        // follows from the empty result and not from missing filters.
        panel.answer(searchAnswer(doctors, matches, doctorFilterCounts()));
        panel.submit(u"clinic"_s);
        SearchStatusHeader *header = panel.widget.statusHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->text(), text);
        QCOMPARE(accessibleName(header->node()), label);
        QCOMPARE(header->filterButton()->isVisible(), filterButton);
        QCOMPARE(panel.widget.resultList()->count(), matches);
    }

    void clearingReturnsToNoSearch()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        panel.submit(u"heart"_s);
        // A filter choice starts a search by itself. Waiting for it makes sure that no answer is
        // still on its way when the box is cleared.
        panel.state().choose(u"gender"_qs, ParameterChoice::text(u"Female"_qs));
        QTRY_COMPARE(panel.finished.count(), 2);

        LogCapture log;
        QTest::mouseClick(panel.widget.typeahead()->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel.widget.statusHeader()->isVisible());
        QCOMPARE(panel.widget.typeahead()->text(), QString());
        QCOMPARE(panel.widget.resultList()->count(), 0);
        QVERIFY(!panel.state().doctorMatches());
        // The stored response must go along with the matches, not just the cards on screen.
        QVERIFY(!panel.state().searchResponse().has_value());
        QCOMPARE(log.matching(u"Typeahead selected doctor: null, clearing search results"_qs).size(), 1);
        QCOMPARE(log.matching(u"Clearing doctor matches"_qs).size(), 1);
        // The parameters are back at the defaults and nothing was searched.
        QVERIFY(panel.state().searchParameters()[u"keyword"_qs].is_null());
        QVERIFY(panel.state().searchParameters()[u"gender"_qs].is_null());
        QVERIFY(panel.state().searchParameters()[u"myProviders"_qs].is_null());
        // The two are the keyword search and the filter choice; clearing adds none.
        QCOMPARE(panel.requestCount(), 2);

        // A search without anything to search for sends nothing.
        QCoro::waitFor(panel.state().refreshMatches());
        QCOMPARE(log.matching(u"Doctor search parameters: No data"_qs).size(), 1);
        QCOMPARE(panel.requestCount(), 2);
        QVERIFY(!panel.widget.statusHeader()->isVisible());
    }

    void sameKeywordTwiceKeepsFilters()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        panel.submit(u"heart"_s);
        panel.state().choose(u"gender"_qs, ParameterChoice::text(u"Female"_qs));
        QTRY_COMPARE(panel.finished.count(), 2);
        // Moves the sort order away from the default "D", so that the checks below can tell a kept
        // order from a reset one.
        panel.state().chooseSortOrder(u"N"_qs);
        QTRY_COMPARE(panel.finished.count(), 3);

        panel.submit(u"heart"_s);
        const auto again = panel.lastRequest();
        // The choice "Female" travels as the code "F".
        QCOMPARE(queryValues(again, u"gender"_qs), QStringList { u"F"_qs });
        QCOMPARE(queryValues(again, u"sort_by_code"_qs), QStringList { u"N"_qs });

        // Another keyword starts afresh.
        panel.submit(u"lung"_s);
        const auto other = panel.lastRequest();
        QCOMPARE(queryValues(other, u"keyword"_qs), QStringList { u"lung"_qs });
        // A reset filter is left out of the request altogether, which queryValues() reports as an
        // empty list. The sort code is still sent, with its default, and so is the care team.
        QCOMPARE(queryValues(other, u"gender"_qs), QStringList());
        QCOMPARE(queryValues(other, u"sort_by_code"_qs), QStringList { u"D"_qs });
        QCOMPARE(queryValues(other, u"my_providers"_qs), QStringList { u"5990"_qs });
    }

    void secondSuggestionResetsTheParameters()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        // The suggestions have their own path, so they are scripted apart from the search answer
        // and before the first key is typed.
        panel.fixture.server.on(
            typeaheadPath,
            jsonAnswer({ { "typeahead_results",
                           { suggestionJson("Specialty", "Cardiology", "specialties", "specialty") } } }));
        SearchTypeaheadWidget *field = panel.widget.typeahead();
        const auto chooseFirstSuggestion = [&] {
            // Local to the lambda, so that its count starts at zero on each call. The Down key
            // must come after this update, or there would be no list to move into.
            QSignalSpy updated(field, &SearchTypeaheadWidget::suggestionsUpdated);
            field->lineEdit()->selectAll();
            QTest::keyClicks(field->lineEdit(), u"card"_qs);
            QTRY_COMPARE(updated.count(), 1);
            // The list lies over the panel's window, not inside the small field where it would be cut off.
            SuggestionPopup *popup = field->suggestionList();
            // The cast is there because QCOMPARE expects both pointers to have the same type.
            QCOMPARE(popup->parentWidget(), static_cast<QWidget *>(&panel.widget));
            // isVisible() would also be true for a popup clipped away by its parent; the visible
            // region is empty in that case.
            QVERIFY(!popup->visibleRegion().isEmpty());
            // The popup's y is relative to the panel, so the field's lower edge is mapped to the
            // panel too. One pixel of overlap is allowed.
            QVERIFY(popup->y() >= field->mapTo(&panel.widget, QPoint(0, field->height())).y() - 1);
            const int before = int(panel.finished.count());
            QTest::keyClick(field->lineEdit(), Qt::Key_Down);
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
            QTRY_COMPARE(panel.finished.count(), before + 1);
        };

        chooseFirstSuggestion();
        QCOMPARE(field->text(), u"Cardiology"_qs);
        QCOMPARE(queryValues(panel.lastRequest(), u"specialty"_qs), QStringList { u"Cardiology"_qs });
        panel.state().choose(u"gender"_qs, ParameterChoice::text(u"Male"_qs));
        QTRY_COMPARE(panel.finished.count(), 2);

        // The same suggestion object again keeps the filter.
        QCoro::waitFor(panel.state().typeaheadOptionSelected(panel.state().typeaheadSelection()));
        QCOMPARE(queryValues(panel.lastRequest(), u"gender"_qs), QStringList { u"M"_qs });

        // A suggestion fetched again is another one, even with the same text: the filters go.
        chooseFirstSuggestion();
        QCOMPARE(queryValues(panel.lastRequest(), u"specialty"_qs), QStringList { u"Cardiology"_qs });
        QCOMPARE(queryValues(panel.lastRequest(), u"gender"_qs), QStringList());
    }

    void malformedAnswerKeepsTheScreen()
    {
        Panel panel;
        panel.answer(searchAnswer(true, 3, doctorFilterCounts()));
        panel.submit(u"heart"_s);

        Json broken = searchAnswer(true, 1);
        // A text where the other answers have a usable distance makes the answer unreadable
        // although it is valid JSON with status 200.
        broken["matches"][0]["distance"] = "far";
        panel.answer(broken);
        LogCapture log;
        QLineEdit *edit = panel.widget.typeahead()->lineEdit();
        // Typed by hand instead of through submit(), whose wait is for searchFinished; here the
        // wait is for the logged error and the end of loading.
        edit->selectAll();
        QTest::keyClicks(edit, u"lung"_qs);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(log.matching(u"doctorTypeaheadOptionSelected error: "_qs).size(), 1);
        QTRY_VERIFY(!panel.state().loadingData());
        // The user is told, and keeps the list of the last search.
        QVERIFY(SnackBar::current(&panel.widget));
        QCOMPARE(SnackBar::current(&panel.widget)->text(),
                 u"The answer of the service could not be read."_qs);
        // The broken answer had one match, so a count of three shows that nothing of it was taken
        // over. An outage behaves differently: it hides the list and the header.
        QCOMPARE(panel.widget.resultList()->count(), 3);
        QCOMPARE(panel.widget.statusHeader()->text(), u"3 doctors within 25 mi ordered by Distance"_qs);
        QVERIFY(panel.widget.isVisible());
    }

    void anOutageIsSaidAndTheNextGoodSearchClearsIt()
    {
        Panel panel(VozuriveType::locations);
        panel.answer(searchAnswer(false, 2));
        panel.submit(u"urgent"_s);
        QCOMPARE(panel.widget.resultList()->count(), 2);

        // The service goes away mid-use: the panel says so instead of "0 locations within".
        panel.fixture.server.goDown();
        panel.submit(u"walk-in"_s);
        FailureNotice *notice = panel.widget.failureNotice();
        // No wait is needed, because submit() returned at searchFinished and the notice is in
        // place by then.
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->message(),
                 u"The service at "_qs + panel.fixture.server.baseUrl()
                     + u" refused the connection: it is not running. Start it, or choose another address in "
                       "Settings, and try again."_qs);
        QVERIFY(!panel.widget.resultList()->isVisible());
        QVERIFY(!panel.widget.statusHeader()->isVisible());
        // The failure is kept in the state as well as shown, and must be gone from both after the
        // good search below.
        QVERIFY(panel.state().searchFailure());

        // Trying again with the service still away says it again.
        notice->retryButton()->setFocus();
        QTest::keyClick(notice->retryButton(), Qt::Key_Space);
        // The third finish: "urgent", the refused "walk-in", and this retry by keyboard. The later
        // retry by mouse is the fourth.
        QTRY_COMPARE(panel.finished.count(), 3);
        QVERIFY(notice->isVisible());

        // Back again: "Try again" runs the same search, and its answer replaces the notice.
        panel.fixture.server.comeBack();
        // One match this time instead of two, so that the new list and the singular "1 location"
        // cannot be mistaken for what was shown before the outage.
        panel.answer(searchAnswer(false, 1));
        QTest::mouseClick(notice->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(panel.finished.count(), 4);
        QVERIFY(!notice->isVisible());
        QVERIFY(!panel.state().searchFailure());
        QCOMPARE(panel.widget.resultList()->count(), 1);
        // The keyword was not typed again, so the retry must have taken it from the search that
        // failed.
        QCOMPARE(queryValues(panel.lastRequest(), u"keyword"_qs), QStringList { u"walk-in"_qs });
        QCOMPARE(panel.widget.statusHeader()->text(), u"1 location within 25 mi ordered by Distance"_qs);
    }

    void aTimedOutSearchSaysSo()
    {
        Panel panel;
        auto stalled = jsonAnswer(searchAnswer(true, 1));
        // Five times the transfer timeout of 300 ms set below, so the client gives up long before
        // the answer is due. The timeout has to be set before the search is submitted.
        stalled.delay = std::chrono::milliseconds(1500);
        panel.fixture.server.on(doctorsPath, stalled);
        panel.fixture.context.http->setTransferTimeout(300);
        panel.submit(u"heart"_s);
        QCOMPARE(panel.widget.failureNotice()->message(),
                 u"The service did not answer in time. Try again in a moment."_qs);
        QVERIFY(panel.widget.failureNotice()->isVisible());
    }

    void slowSearchShowsProgressThenResults()
    {
        Panel panel(VozuriveType::locations);
        auto answer = jsonAnswer(searchAnswer(false, 2));
        // Long enough for the two checks after the Return key to run while the search is still
        // open, and short enough for the wait that follows.
        answer.delay = std::chrono::milliseconds(300);
        panel.fixture.server.on(locationsPath, answer);
        QLineEdit *edit = panel.widget.typeahead()->lineEdit();
        QTest::keyClicks(edit, u"urgent"_qs);
        QTest::keyClick(edit, Qt::Key_Return);
        // submit() would return too late for this, after the search had finished, so the keys are
        // sent directly and the state is checked at once.
        QVERIFY(panel.state().loadingData());
        QVERIFY(!panel.widget.resultList()->isVisible());
        QTRY_COMPARE(panel.finished.count(), 1);
        QVERIFY(panel.widget.resultList()->isVisible());
        QCOMPARE(panel.widget.resultList()->count(), 2);
        // Location searches carry no care-team list.
        QCOMPARE(queryValues(panel.lastRequest(), u"my_providers"_qs), QStringList());
    }
};

// Provides main() with the application object; the moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_SearchPanel)
#include "tst_SearchPanel.moc"
