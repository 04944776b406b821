/*
 * Exercises the search panel's state object from a selection or filter choice to the query sent
 * and the response stored. A scripted server in the fixture answers the requests and records them,
 * so a test drives the state, waits for its search, then compares the recorded query values with
 * what the state reports. Typeahead selections are awaited as coroutines, while filter, sort and
 * radius choices return at once and are awaited through the finished signal. The remaining tests
 * cover overlapping searches, a state deleted in mid-search, snapshot independence and a refused
 * construction.
 */
#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "core/search/ParameterChoice.h"
#include "search_Fixture.h"
#include "support/ParsedJson.h"
#include "ui/search/VozuriveState.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

// A search panel's state over the scripted service, without any widget.
struct State
{
    // Declaration order matters: the state is built from the fixture's settings, HTTP object and
    // options, and the spy from the state. Destruction runs in reverse, so the fixture outlives
    // both.
    SearchFixture fixture;
    VozuriveState state;
    QSignalSpy finished;

    explicit State(VozuriveType type = VozuriveType::doctors)
        : state(type, *fixture.context.settings, *fixture.context.http, fixture.options)
        , finished(&state, &VozuriveState::searchFinished)
    {
        // Runs after the members are built because path() asks the state which kind it searches.
        // The scripted answer holds 3 results, the count the keyword test expects.
        const bool doctors = type == VozuriveType::doctors;
        fixture.server.on(path(), jsonAnswer(searchAnswer(doctors, 3, doctorFilterCounts())));
    }

    const char *path() const { return state.searchingDoctors() ? doctorsPath : locationsPath; }

    // Blocks until the selection's coroutine has completed, so callers can check the outcome on
    // the next line.
    void select(TypeaheadSelection selection) { QCoro::waitFor(state.typeaheadOptionSelected(selection)); }

    // Starts a search by a choice and waits for it to be stored.
    void chooseAndWait(const std::function<void()> &choose)
    {
        // Counted before the choice is made, so a search that finishes quickly is still seen as
        // one more than before.
        const int before = int(finished.count());
        choose();
        // On a timeout this macro records the failure and returns from this helper only; the
        // calling test carries on with its next statement.
        QTRY_COMPARE(finished.count(), before + 1);
    }

    // Counts the requests to this state's own search path since the fixture was made, so expected
    // totals include the searches that set a test up.
    int requestCount() const { return int(fixture.server.requestsTo(path()).size()); }
    QStringList sent(const QString &name) const
    {
        // Reads the latest request only. At least one must have been recorded, since back() on an
        // empty list is undefined.
        return queryValues(fixture.server.requestsTo(path()).back(), name);
    }
};

} // namespace

class tst_VozuriveState : public QObject
{
    Q_OBJECT

private slots:
    void keywordSearchStoresTheResponseAndTellsWhatChanged()
    {
        State s;
        // The spies are attached before the selection, so they catch signals emitted from the very
        // start of the search.
        QSignalSpy started(&s.state, &VozuriveState::searchStarted);
        QSignalSpy loading(&s.state, &VozuriveState::loadingChanged);
        QSignalSpy changed(&s.state, &VozuriveState::responseChanged);
        QVERIFY(!s.state.showSearchStatus());

        s.select(u"heart"_s);
        QCOMPARE(started.count(), 1);
        // One search toggles loading twice, first to true and then to false.
        QCOMPARE(loading.count(), 2);
        QCOMPARE(loading[0][0].toBool(), true);
        QCOMPARE(loading[1][0].toBool(), false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.finished.count(), 1);

        QCOMPARE(s.sent(u"keyword"_s), QStringList { u"heart"_s });
        // Nothing in this test sets this value; it goes out alongside the keyword.
        QCOMPARE(s.sent(u"my_providers"_s), QStringList { u"5990"_s });
        QCOMPARE(s.state.matchCount(), 3);
        QVERIFY(s.state.showSearchStatus());
        QVERIFY(!s.state.loadingData());
        QCOMPARE(s.state.semanticsLabelHeader(), u"3 doctors within  25 miles ordered by Distance"_s);
        QCOMPARE(s.state.filters().size(), std::size_t(3));
        QVERIFY(s.state.anyDisplayFilters());
        // The keyword is the search itself and does not count as a filter.
        QCOMPARE(s.state.filterCount(), 0);
    }

    // What a new selection does to the filter chosen after the first one.
    void selectionResetsOnlyWhenItChanges_data()
    {
        QTest::addColumn<QString>("next"); // "" clears the field
        QTest::addColumn<QStringList>("gender"); // sent by the next search
        QTest::addColumn<int>("requests");
        // The totals include the setup: "heart" is request 1 and the gender choice request 2.
        // Selecting again makes 3, even for the same keyword, while clearing the field sends
        // nothing and leaves 2.
        QTest::newRow("same keyword keeps the filter") << u"heart"_s << QStringList { u"F"_s } << 3;
        QTest::newRow("other keyword drops it") << u"lung"_s << QStringList() << 3;
        QTest::newRow("cleared field searches nothing") << QString() << QStringList() << 2;
    }

    void selectionResetsOnlyWhenItChanges()
    {
        QFETCH(QString, next);
        QFETCH(QStringList, gender);
        QFETCH(int, requests);
        State s;
        s.select(u"heart"_s);
        s.chooseAndWait([&] { s.state.choose(u"gender"_s, ParameterChoice::text(u"Female"_s)); });
        // The choice is made by its label "Female" but sent as the code "F". This also proves the
        // filter was active before the next selection.
        QCOMPARE(s.sent(u"gender"_s), QStringList { u"F"_s });

        s.select(next.isEmpty() ? TypeaheadSelection() : TypeaheadSelection(next));
        QCOMPARE(s.requestCount(), requests);
        // A cleared field sends no request, so the latest one is still the gender search. The
        // checks therefore look at the state: response, filter and care-team list must all be
        // gone.
        if (next.isEmpty()) {
            QVERIFY(!s.state.searchResponse());
            QVERIFY(!s.state.showSearchStatus());
            QVERIFY(s.state.searchParameters()[u"gender"_s].is_null());
            QVERIFY(s.state.searchParameters()[u"myProviders"_s].is_null());
        } else {
            QCOMPARE(s.sent(u"gender"_s), gender);
            QCOMPARE(s.sent(u"keyword"_s), QStringList { next });
        }
    }

    // Each choice writes one typed parameter and searches again.
    void choicesWriteOneParameterAndSearch_data()
    {
        // A small script: the first word names the property, and each later word is one choice
        // with its own search. "specialties +Pediatrics +Cardiology" ticks two values in two
        // searches, and the last query carries both in that order.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("filters");
        QTest::newRow("pick one") << u"gender Female"_s << u"gender"_s << QStringList { u"F"_s } << 1;
        QTest::newRow("pick one All") << u"gender Female All"_s << u"gender"_s << QStringList() << 0;
        QTest::newRow("tick two") << u"specialties +Pediatrics +Cardiology"_s << u"specialty"_s
                                  << QStringList { u"Pediatrics"_s, u"Cardiology"_s } << 2;
        QTest::newRow("untick to absent")
            << u"specialties +Pediatrics -Pediatrics"_s << u"specialty"_s << QStringList() << 0;
        QTest::newRow("flag on") << u"seesChildren on"_s << u"sees_children"_s << QStringList { u"true"_s }
                                 << 1;
        QTest::newRow("flag off") << u"seesChildren on off"_s << u"sees_children"_s << QStringList() << 0;
        // Sort order and radius change the query but leave the filter count at 0.
        QTest::newRow("sort order") << u"sort N"_s << u"sort_by_code"_s << QStringList { u"N"_s } << 0;
        QTest::newRow("radius") << u"radius 100"_s << u"max_radius_miles"_s << QStringList { u"100"_s } << 0;
    }

    void choicesWriteOneParameterAndSearch()
    {
        QFETCH(QString, choice);
        QFETCH(QString, query);
        QFETCH(QStringList, sent);
        QFETCH(int, filters);
        State s;
        s.select(u"heart"_s);
        const QStringList words = choice.split(u' ');
        const QString property = words.first();
        for (const QString &word : words.mid(1)) {
            // Waiting after each word keeps the searches from overlapping, so the last recorded
            // request reflects all the words.
            s.chooseAndWait([&] {
                // The property decides first for sort and radius, because their words are plain
                // values. Otherwise the word's form selects a flag, a list tick or a text choice,
                // where "All" becomes an absent value that removes the filter.
                if (property == u"sort")
                    s.state.chooseSortOrder(word);
                else if (property == u"radius")
                    s.state.chooseRadius(word.toLongLong());
                else if (word == u"on" || word == u"off")
                    s.state.choose(property, ParameterChoice::flag(word == u"on"));
                else if (word.startsWith(u'+') || word.startsWith(u'-'))
                    s.state.choose(property, ParameterChoice::listValue(word.mid(1), word.startsWith(u'+')));
                else
                    s.state.choose(
                        property, ParameterChoice::text(word == u"All" ? std::nullopt : std::optional(word)));
            });
        }
        QCOMPARE(s.sent(query), sent);
        QCOMPARE(s.state.filterCount(), filters);
        // The selection and the care-team list stay with every search it makes.
        QCOMPARE(s.sent(u"keyword"_s), QStringList { u"heart"_s });
        QCOMPARE(s.sent(u"my_providers"_s), QStringList { u"5990"_s });
    }

    // Two searches in flight: the later one is what the state ends with, whichever answers last.
    void overlappingSearchesEndWithTheLatest()
    {
        State s;
        // Takes the place of the answer set up by State. The result count identifies the search: 2
        // for "slow", delayed by 400 ms, and 1 for anything else.
        s.fixture.server.on(doctorsPath, [](const ScriptedHttpServer::RecordedRequest &request) {
            const bool slow = request.target.find("keyword=slow") != std::string::npos;
            auto answer = jsonAnswer(searchAnswer(true, slow ? 2 : 1));
            if (slow)
                answer.delay = std::chrono::milliseconds(400);
            return answer;
        });
        s.select(u"slow"_s);
        QCOMPARE(s.state.matchCount(), 2);
        // Created after the first search has ended, so it records only the overlapping pair.
        QSignalSpy loading(&s.state, &VozuriveState::loadingChanged);
        runGuarded(u"refreshMatches error: "_s,
                   s.state.refreshMatches()); // the slow search again, left running
        // Makes sure the slow request has reached the server before the fast one starts; otherwise
        // the two might not overlap in the intended order.
        QTRY_COMPARE(s.requestCount(), 2);
        s.select(u"fast"_s);
        QCOMPARE(s.state.matchCount(), 1);
        // Longer than the 400 ms delay, so the slow answer has had time to arrive before the
        // checks are repeated.
        QTest::qWait(600); // the slow answer arrives and is dropped
        QCOMPARE(s.requestCount(), 3);
        QCOMPARE(s.state.matchCount(), 1);
        QVERIFY(!s.state.loadingData());
        QCOMPARE(loading.last()[0].toBool(), false);
    }

    // A panel closed once its answer has arrived, before the answer is read: the search runs to its
    // end (reading the answer) without touching the state that is gone, and stores and tells nothing.
    void stateGoneBeforeItsAnswerIsRead()
    {
        SearchFixture fixture;
        fixture.server.on(doctorsPath, jsonAnswer(searchAnswer(true, 300, doctorFilterCounts())));
        // Allocated by hand rather than through State, since the handler below must delete it
        // while its search is still running.
        auto *state = new VozuriveState(VozuriveType::doctors, *fixture.context.settings, fixture.http,
                                        fixture.options);
        const QPointer<VozuriveState> alive(state);
        QSignalSpy finished(state, &VozuriveState::searchFinished);
        // The network manager tells that the reply has finished before the request reads it.
        connect(&fixture.http, &QNetworkAccessManager::finished, this, [&state] {
            // Setting the pointer to null makes a further finished signal harmless, as deleting
            // null does nothing.
            delete state;
            state = nullptr;
        });
        // Sets the keyword directly, which leaves starting the search to the awaited call below.
        state->searchParameters().setKeyword(u"heart"_s);
        LogCapture log;
        QCoro::waitFor(state->getDoctorMatches());

        // Confirms the deletion really happened during the search; without it the following checks
        // would prove little.
        QVERIFY(!alive);
        QCOMPARE(finished.count(), 0);
        QVERIFY(log.matching(u"Found "_s).isEmpty());
        QVERIFY(log.matching(u"\n  error: "_s).isEmpty());
    }

    // The filter panel's snapshot is a copy: later changes of the state leave it as it was taken.
    void filterSnapshotIsAValueCopy()
    {
        State s;
        auto suggestion = std::make_shared<const TypeaheadSuggestion>(TypeaheadSuggestion::fromJson(
            test::parsed(suggestionJson("Specialty", "Cardiology", "specialties", "specialty"))));
        // Selecting a specialty suggestion, not a keyword, makes Cardiology a ticked value in the
        // first filter group.
        s.select(suggestion);
        const FilterSnapshot snapshot = s.state.filterSnapshot();
        QCOMPARE(snapshot.groups.size(), std::size_t(3));
        QVERIFY(snapshot.isTypeaheadSelection(u"specialties"_s, u"Cardiology"_s));
        QVERIFY(snapshot.multiOptionSelected(snapshot.groups[0], u"Cardiology"_s));

        s.chooseAndWait(
            [&] { s.state.choose(u"specialties"_s, ParameterChoice::listValue(u"Pediatrics"_s, true)); });
        // The same group is put to both objects: the live state sees the new tick, while the
        // snapshot still holds Cardiology alone.
        QVERIFY(s.state.multiOptionSelected(snapshot.groups[0], u"Pediatrics"_s));
        QVERIFY(!snapshot.multiOptionSelected(snapshot.groups[0], u"Pediatrics"_s));
        QCOMPARE(snapshot.parameters->listValues(u"specialties"_s), QStringList { u"Cardiology"_s });
        // The chosen suggestion's own value is the search, not a filter.
        QCOMPARE(s.state.filterCount(), 1);
    }

    void missingOptionsAreRefused()
    {
        SearchFixture fixture;
        // The other arguments are valid, so the null options are what makes the constructor throw.
        QVERIFY_THROWS_EXCEPTION(VozuriveError,
                                 VozuriveState(VozuriveType::locations, *fixture.context.settings,
                                               *fixture.context.http, nullptr));
    }
};

// Runs the tests under a core application without a GUI, which still supplies the event loop the
// waits depend on. The moc output is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(tst_VozuriveState)
#include "tst_VozuriveState.moc"
