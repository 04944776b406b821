/*
 * Drives a shown search field with key presses and clicks against a local test service, and checks
 * what it asks for, lists, hands on and says to screen readers. Each test builds its own Field,
 * and the tests that need suggestions set the service's answer before typing. They then wait on
 * the count of suggestionsUpdated before reading the list. That count runs on for the life of a
 * Field, so a second wait in the same test expects 2. Choices come back through the callback,
 * which appends them to a vector.
 */
#include "search_Fixture.h"
#include "support/ParsedJson.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace vozurive;
using namespace vozurive::test;

namespace {

// A field on screen whose selections are recorded.
struct Field
{
    // The order of the members matters. The widget is built with fixture.context and its callback
    // writes to selected, so both must be constructed before it and destroyed after it. The spy
    // watches the widget and so comes last.
    SearchFixture fixture;
    std::vector<TypeaheadSelection> selected;
    SearchTypeaheadWidget widget;
    QSignalSpy updated;

    // The defaults give a doctors-only field, which is why the request test expects
    // include_doctors to be true and include_locations false. The callback captures this, so a
    // Field has to stay where it was built.
    explicit Field(bool doctors = true, bool locations = false)
        : widget(
            doctors, locations,
            [this](TypeaheadSelection selection) -> QCoro::Task<> {
                // Nothing is awaited here, so the selection is recorded in one go. A coroutine
                // lambda reads its captures through the closure object, so once an await is added,
                // the closure must still exist when the coroutine resumes.
                selected.push_back(std::move(selection));
                co_return;
            },
            u"Enter a keyword to search for doctors."_qs, fixture.context)
        , updated(&widget, &SearchTypeaheadWidget::suggestionsUpdated)
    {
        widget.resize(400, 80);
        widget.show();
        // The window must be on screen before the search box can take the focus, and the tests'
        // isVisible checks depend on it too.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.focusSearch();
    }

    QLineEdit *edit() const { return widget.lineEdit(); }
    std::size_t typeaheadRequests() const { return fixture.server.requestsTo(typeaheadPath).size(); }
    // Set this before typing. The answer stays in force for later requests:
    // keyboardChoosesASuggestion sets it once and still finds rows at its third update.
    void answer(const Json &results)
    {
        fixture.server.on(typeaheadPath, jsonAnswer({ { "typeahead_results", results } }));
    }
};

// The same two come back whatever the keyword is. Tests rely on the order: row 0 is Cardiology,
// row 1 is Carla Diaz.
Json twoSuggestions()
{
    return { suggestionJson("Specialty", "Cardiology", "specialties", "specialty"),
             suggestionJson("Doctor", "Carla Diaz", "nameMatch", "doctor") };
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending. Renaming one of a pair means
// renaming both.
class tst_TypeaheadField : public QObject
{
    Q_OBJECT

private slots:
    void asksOnlyFromThreeCharactersAfterARest()
    {
        Field field;
        field.answer(twoSuggestions());
        QTest::keyClicks(field.edit(), u"ca"_qs);
        // Checked straight after the keys, this shows only that nothing was sent at once. The
        // single request for "car" below shows that "ca" was not sent later either.
        QCOMPARE(field.typeaheadRequests(), std::size_t(0));
        QVERIFY(!field.widget.suggestionList()->isOpen());

        QTest::keyClicks(field.edit(), u"r"_qs);
        // Spins the event loop until the update arrives or the wait times out. The checks after it
        // read the finished list and need no waiting of their own.
        QTRY_COMPARE(field.updated.count(), 1);
        QCOMPARE(field.typeaheadRequests(), std::size_t(1));
        const auto request = field.fixture.server.requestsTo(typeaheadPath).front();
        QCOMPARE(queryValues(request, u"keyword"_qs), QStringList { u"car"_qs });
        QCOMPARE(queryValues(request, u"include_doctors"_qs), QStringList { u"true"_qs });
        QCOMPARE(queryValues(request, u"include_locations"_qs), QStringList { u"false"_qs });

        SuggestionPopup *list = field.widget.suggestionList();
        QVERIFY(list->isOpen());
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->list()->item(0)->text(), u"Cardiology"_qs);
        QCOMPARE(list->list()->item(1)->text(), u"Carla Diaz"_qs);
        // The two spaces after "doctors" belong to the expected text, here and in the spokenLabels
        // rows.
        QCOMPARE(list->list()->item(0)->data(Qt::AccessibleTextRole).toString(),
                 u"Show doctors  with a specialty of Cardiology"_qs);

        // Going back below three characters closes the list and asks nothing.
        QTest::keyClick(field.edit(), Qt::Key_Backspace);
        // No wait comes first: the list has to close on the key press itself, not on a later
        // answer.
        QVERIFY(!list->isOpen());
        QCOMPARE(field.typeaheadRequests(), std::size_t(1));
    }

    // An empty label marks the error row and selects the looser check in the test, since the rest
    // of that text is not fixed here.
    void noMatchesAndErrors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");

        QTest::newRow("nothing found") << u"{\"typeahead_results\": []}"_qs << 200 << u"No matches found"_qs
                                       << u"No matches found for search term xyz"_qs;
        // The status is 200 and the JSON is well formed, but group_name is a number. The failure
        // thus comes from reading the suggestion, not from the connection.
        QTest::newRow("malformed suggestion")
            << u"{\"typeahead_results\": [{\"group_name\": 1}]}"_qs << 200 << u"Error: "_qs << QString();
    }

    void noMatchesAndErrors()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, label);

        Field field;
        field.fixture.server.on(typeaheadPath, { status, body.toStdString(), "application/json", {} });
        QTest::keyClicks(field.edit(), u"xyz"_qs);
        QTRY_COMPARE(field.updated.count(), 1);
        QLabel *message = field.widget.suggestionList()->messageLabel();
        QVERIFY(message->isVisible());
        QVERIFY2(message->text().startsWith(text), qPrintable(message->text()));
        if (!label.isEmpty()) {
            QCOMPARE(message->text(), text);
            QCOMPARE(QAccessible::queryAccessibleInterface(message)->text(QAccessible::Name), label);
        } else {
            // "Error: " alone has 7 characters, so the message must have at least 8.
            QVERIFY(message->text().size() > text.size()); // the error's own text follows
        }
        QVERIFY(field.selected.empty());
    }

    void anOutageIsSaidNotNothingFound_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        // Refused by the loopback host the test service was on: nothing there to blame the network for.
        QTest::newRow("nothing listens")
            << false
            << u"The service at %1 refused the connection: it is not running. "
               "Start it, or choose another address in Settings, and try again."_qs;
        QTest::newRow("service error")
            << true << u"The service could not answer (HTTP status 503). Try again in a moment."_qs;
    }

    void anOutageIsSaidNotNothingFound()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        Field field;
        // The service either answers with a 503 or is stopped altogether. Both must end on the
        // same failure page, with only the wording differing.
        if (reachable)
            field.fixture.server.on(typeaheadPath, jsonAnswer({ { "error", "starting" } }, 503));
        else
            field.fixture.server.goDown();
        QTest::keyClicks(field.edit(), u"car"_qs);
        QTRY_COMPARE(field.updated.count(), 1);
        SuggestionPopup *list = field.widget.suggestionList();
        // An outage takes the failure page and leaves both the message label and the rows unused,
        // so it cannot be read as an empty result.
        QVERIFY(list->showsFailure());
        QVERIFY(!list->messageLabel()->isVisible());
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->retryButton()->text(), u"Try again"_qs);
        // The explanation is the accessible name of the page around the button, while the button
        // itself keeps its own text.
        QWidget *failurePage = list->retryButton()->parentWidget();
        // The address is known only once the fixture runs, so %1 is filled in here. The 503
        // message has no %1 and comes through arg() unchanged.
        QCOMPARE(QAccessible::queryAccessibleInterface(failurePage)->text(QAccessible::Name),
                 message.arg(field.fixture.server.baseUrl()));
        QCOMPARE(QApplication::focusWidget(), field.edit()); // typing goes on

        // The service is back: trying again asks again and shows the suggestions.
        field.fixture.server.comeBack();
        // For the 503 row the service never went down, so replacing its answer is what ends the
        // outage. This must happen before the click sends the new request.
        field.answer(twoSuggestions());
        list->retryButton()->click(); // the test window is too short to show the list's full height
        QTRY_COMPARE(field.updated.count(), 2);
        QVERIFY(!list->showsFailure());
        QCOMPARE(list->rowCount(), 2);
    }

    void keyboardChoosesASuggestion()
    {
        Field field;
        field.answer(twoSuggestions());
        QTest::keyClicks(field.edit(), u"car"_qs);
        QTRY_COMPARE(field.updated.count(), 1);
        // With two rows and none highlighted at first, the four keys take the current row from -1
        // to 0, 1, 0 and 1.
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QTest::keyClick(field.edit(), Qt::Key_Down); // wraps to the first
        QTest::keyClick(field.edit(), Qt::Key_Up); // and back to the last
        QCOMPARE(field.widget.suggestionList()->currentRow(), 1);
        QTest::keyClick(field.edit(), Qt::Key_Return);
        QTRY_COMPARE(field.selected.size(), std::size_t(1));
        // A selection can hold a suggestion, as here, the typed text as a QString, or nothing
        // after a clear. The pointer is therefore checked before it is read.
        const TypeaheadSuggestion *chosen = suggestionOf(field.selected[0]);
        QVERIFY(chosen);
        QCOMPARE(chosen->matchString(), u"Carla Diaz"_qs);
        QCOMPARE(field.widget.text(), u"Carla Diaz"_qs);
        QVERIFY(!field.widget.suggestionList()->isOpen());

        // Escape closes an open list and keeps the text.
        QTest::keyClicks(field.edit(), u"x"_qs);
        QTRY_COMPARE(field.updated.count(), 2);
        QTest::keyClick(field.edit(), Qt::Key_Escape);
        QVERIFY(!field.widget.suggestionList()->isOpen());
        QCOMPARE(field.widget.text(), u"Carla Diazx"_qs);

        // A click on a row chooses it too.
        QTest::keyClick(field.edit(), Qt::Key_Backspace);
        // Backspace turns "Carla Diazx" back into "Carla Diaz", which asks again and reopens the
        // list that Escape closed. The row must be showing before it can be clicked.
        QTRY_COMPARE(field.updated.count(), 3);
        QListWidget *rows = field.widget.suggestionList()->list();
        // Item rectangles are in the viewport's coordinates, and the viewport is what receives the
        // mouse events, so the click goes there and not to the list widget.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0)).center());
        QTRY_COMPARE(field.selected.size(), std::size_t(2));
        QCOMPARE(suggestionOf(field.selected[1])->matchString(), u"Cardiology"_qs);
    }

    // A highlighted row belongs to the text it was found for: typing on forgets it, so Enter before
    // the new suggestions arrive submits what was typed.
    void typingClearsTheHighlight()
    {
        Field field;
        field.answer(twoSuggestions());
        QTest::keyClicks(field.edit(), u"car"_qs);
        QTRY_COMPARE(field.updated.count(), 1);
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QCOMPARE(field.widget.suggestionList()->currentRow(), 0);

        QTest::keyClicks(field.edit(), u"dio"_qs);
        // Read without waiting, so the highlight must go with the keystroke, before any answer for
        // "cardio" arrives.
        QCOMPARE(field.widget.suggestionList()->currentRow(), -1);
        QTest::keyClick(field.edit(), Qt::Key_Return);
        QTRY_COMPARE(field.selected.size(), std::size_t(1));
        QCOMPARE(std::get<QString>(field.selected[0]), u"cardio"_qs);
        QCOMPARE(field.widget.text(), u"cardio"_qs);
    }

    void enterSubmitsAKeywordAndClearClears()
    {
        Field field;
        QTest::keyClick(field.edit(), Qt::Key_Return);
        // Enter in an empty field hands on nothing. The count of exactly 1 after "back pain" would
        // also expose a selection that came late.
        QCOMPARE(field.selected.size(), std::size_t(0));

        QTest::keyClicks(field.edit(), u"back pain"_qs);
        QTest::keyClick(field.edit(), Qt::Key_Return);
        QTRY_COMPARE(field.selected.size(), std::size_t(1));
        QCOMPARE(std::get<QString>(field.selected[0]), u"back pain"_qs);
        QCOMPARE(field.widget.text(), u"back pain"_qs);

        QToolButton *clear = field.widget.clearButton();
        QCOMPARE(clear->accessibleName(), u"Clear search"_qs);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_COMPARE(field.selected.size(), std::size_t(2));
        // Clearing is handed on as well, as an absent selection and not as an empty string.
        QVERIFY(isAbsent(field.selected[1]));
        QCOMPARE(field.widget.text(), QString());
    }

    // The × leaves the focus in the field it emptied, however it was pressed.
    void clearingKeepsTheFocusInTheField_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("Tab, then Space") << true;
    }

    void clearingKeepsTheFocusInTheField()
    {
        QFETCH(bool, byKeyboard);
        Field field;
        QTest::keyClicks(field.edit(), u"back pain"_qs);
        QToolButton *clear = field.widget.clearButton();
        if (byKeyboard) {
            QTest::keyClick(field.edit(), Qt::Key_Tab);
            // With text in the field, the clear button must be the next stop for Tab. Focus has
            // really left the field in this case, so clearing has to bring it back.
            QCOMPARE(QApplication::focusWidget(), clear);
            QTest::keyClick(clear, Qt::Key_Space);
        } else {
            QTest::mouseClick(clear, Qt::LeftButton);
        }
        // Typing alone records no selection, so the first entry is the one from clearing.
        QTRY_COMPARE(field.selected.size(), std::size_t(1));
        QCOMPARE(field.widget.text(), QString());
        QCOMPARE(QApplication::focusWidget(), field.edit());
    }

    // X stands for the match string. The wording depends on the group and on both flags: a
    // location reads "with location named X", "named X" or "at location X".
    void spokenLabels_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<bool>("locations");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");

        QTest::newRow("keyword") << true << false << u"Keyword"_qs << u"Show doctors  matching keyword X"_qs;
        QTest::newRow("location, both")
            << true << true << u"Location"_qs << u"Show doctors and locations  with location named X"_qs;
        QTest::newRow("location, locations")
            << false << true << u"Location"_qs << u"Show locations  named X"_qs;
        QTest::newRow("location, doctors")
            << true << false << u"Location"_qs << u"Show doctors  at location X"_qs;
        QTest::newRow("specialty, locations") << false << true << u"Specialty"_qs
                                              << u"Show locations  with doctors that have specialty of X"_qs;
        QTest::newRow("specialty, doctors")
            << true << false << u"Specialty"_qs << u"Show doctors  with a specialty of X"_qs;
        // With neither flag set, the label names doctors and locations, just as with both.
        QTest::newRow("doctor, neither flag")
            << false << false << u"Doctor"_qs << u"Show doctors and locations  with doctor named X"_qs;
        QTest::newRow("doctor, doctors") << true << false << u"Doctor"_qs << u"Show doctors  named X"_qs;
        QTest::newRow("other group") << false << true << u"Service"_qs
                                     << u"Show locations  with Service matching X"_qs;
        // Group names are matched by case: "Keyword" gives "matching keyword X", but "keyword"
        // gets the general wording used for other groups, "with keyword matching X".
        QTest::newRow("lower case group")
            << true << false << u"keyword"_qs << u"Show doctors  with keyword matching X"_qs;
    }

    void spokenLabels()
    {
        QFETCH(bool, doctors);
        QFETCH(bool, locations);
        QFETCH(QString, group);
        QFETCH(QString, label);

        Field field(doctors, locations);
        // The last two arguments are the same for each row, so differences between labels come
        // from the flags and the group alone.
        const auto suggestion = TypeaheadSuggestion::fromJson(
            test::parsed(suggestionJson(group.toUtf8().constData(), "X", "keyword", "keyword")));
        LogCapture log;
        QCOMPARE(field.widget.getSemanticsLabelForSuggestion(suggestion), label);
        QCOMPARE(log.matching(u"getSemanticsLabelForSuggestion: group: "_qs + group
                              + u" match string: X semantics: "_qs + label)
                     .size(),
                 1);
    }

    void fieldLabels()
    {
        // The capture must exist before the Field, because the widget writes the expected line
        // while it is being constructed.
        LogCapture log;
        Field field;
        QCOMPARE(log.matching(u"SearchTypeaheadWidget: Enter a keyword to search for doctors."_qs).size(), 1);
        const auto labelOf = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        // The field is a container labelled "horse" and the hint; the box inside reads as the hint.
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&field.widget);
        QVERIFY(root);
        QStringList labels;
        // Collects names from two levels, children and grandchildren, so the checks below do not
        // depend on the order or on which of the two levels holds a label.
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface *child = root->child(i);
            labels.append(child->text(QAccessible::Name));
            for (int j = 0; j < child->childCount(); ++j)
                labels.append(child->child(j)->text(QAccessible::Name));
        }
        QVERIFY2(labels.contains(u"horseEnter a keyword to search for doctors."_qs),
                 qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(u"Enter a keyword to search for doctors."_qs),
                 qPrintable(labels.join(u'|')));
        QCOMPARE(labelOf(field.widget.clearButton()), u"Clear search"_qs);
        QVERIFY(field.edit()->hasFocus());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_TypeaheadField)
#include "tst_TypeaheadField.moc"
