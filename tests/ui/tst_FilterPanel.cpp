/*
 * Runs the doctors search screen against a scripted server and works its filters as a user would:
 * open the panel, tap a row, wait for the search this starts, then compare the stored search
 * parameters with the query values sent. The harness runs a first search while it is constructed,
 * so a test starts with one finished search on the counter. A tap also closes the panel, which is
 * why the tests open it and read the rows again before the next tap. The sort and radius dialogs,
 * keyboard focus and layout are checked on the same harness.
 */
#include "KeyboardTestSupport.h"
#include "search_Fixture.h"
#include "support/ParsedJson.h"
#include "ui/search/FilterPanel.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/widgets/CheckBoxTile.h"
#include "ui/widgets/ChoiceDialog.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/SliverSubHeader.h"
#include "ui/widgets/TextBlock.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

// One row of the filter panel as the user reads it.
struct Row
{
    // The accessible name, which can differ from what is drawn: a check box row reads its count
    // after two commas, and the electronic-records row has no name at all.
    QString text;
    bool ticked = false;
    bool enabled = true;
    // Belongs to the open panel, so a row is to be used only until that panel closes.
    QWidget *widget = nullptr;
};

QString accessibleName(QWidget *widget)
{
    // A widget without an accessible interface gives an empty string, the same as one without a
    // name.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name) : QString();
}

// A doctors panel that has searched "heart" and shows three matches with the doctor filter groups.
struct SearchedPanel
{
    // Comes before the widget because the widget is built from its context and options; in reverse
    // order, it is also destroyed after the widget.
    SearchFixture fixture;
    VozuriveWidget widget { VozuriveType::doctors, fixture.context, fixture.options,
                            ProfileImageType::square };
    QSignalSpy finished { &widget, &VozuriveWidget::searchFinished };

    SearchedPanel()
    {
        // Set up before the first search and left in place, so every later search gets the same
        // answer and the counts in the panel stay the same from tap to tap.
        fixture.server.on(doctorsPath, jsonAnswer(searchAnswer(true, 3, doctorFilterCounts())));
        widget.resize(600, 800);
        widget.show();
        QLineEdit *edit = widget.typeahead()->lineEdit();
        QTest::keyClicks(edit, u"heart"_qs);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(finished.count(), 1);
    }

    FilterPanel *openFilters()
    {
        QTest::mouseClick(widget.statusHeader()->filterButton(), Qt::LeftButton);
        // Null when the click opened no panel, so a test can check for that before it uses the
        // result.
        return widget.filterPanel() ? static_cast<FilterPanel *>(widget.filterPanel()->sheet()) : nullptr;
    }

    // The rows under a heading, in order.
    QList<Row> rows(FilterPanel *panel, const QString &heading)
    {
        QList<Row> rows;
        bool inGroup = false;
        // findChildren follows the order of the child lists, so this relies on each heading being
        // created before its rows and after the rows of the group above.
        const QList<QWidget *> widgets = panel->list()->widget()->findChildren<QWidget *>();
        for (QWidget *child : widgets) {
            if (auto *header = qobject_cast<SliverSubHeader *>(child)) {
                // A matching heading opens the group and any other heading closes it, so no end
                // marker is needed.
                inGroup = header->text() == heading;
            } else if (!inGroup) {
                continue;
            } else if (auto *radio = qobject_cast<RadioButtonTile *>(child)) {
                // Labels and buttons inside a tile are visited as well, but they match neither
                // cast and add no row.
                rows.append({ accessibleName(radio), radio->isSelected(), radio->isEnabled(), radio });
            } else if (auto *box = qobject_cast<CheckBoxTile *>(child)) {
                rows.append({ accessibleName(box), box->value(), box->isEnabled(), box });
            }
        }
        return rows;
    }

    static QStringList texts(const QList<Row> &rows)
    {
        QStringList texts;
        for (const Row &row : rows)
            texts.append(row.text);
        return texts;
    }

    // Taps a row and waits for the search it runs.
    void tap(const Row &row)
    {
        // Read before the click, so that the wait below is for exactly one more search.
        const int before = int(finished.count());
        // rows() collects only these two kinds of tile, so whatever is not a radio row can be cast
        // to a check box row.
        if (auto *radio = qobject_cast<RadioButtonTile *>(row.widget))
            radio->radioButton()->click();
        else
            static_cast<CheckBoxTile *>(row.widget)->checkBox()->click();
        QTRY_COMPARE(finished.count(), before + 1);
        // The panel closes by itself after a choice; waiting for it here lets the next
        // openFilters() start from a closed state.
        QTRY_VERIFY(!widget.filterPanel());
    }

    QStringList sent(const QString &name) const
    {
        // Looks at the latest request only. The search in the constructor makes sure there is one,
        // and a name that was not sent gives an empty list.
        return queryValues(fixture.server.requestsTo(doctorsPath).back(), name);
    }
    VozuriveState &state() const { return widget.state(); }
    // A parameter that is not set reads as null, which the tests use to tell a removed filter from
    // an empty one.
    const Json &parameter(const QString &name) const { return state().searchParameters()[name]; }
};

} // namespace

class tst_FilterPanel : public QObject
{
    Q_OBJECT

private slots:
    void showsTheDisplayedGroupsUnderTheirHeadings()
    {
        SearchedPanel panel;
        FilterPanel *filters = panel.openFilters();
        QVERIFY(filters);
        QVERIFY(panel.widget.filterPanel()->isOpen());
        QStringList headings;
        for (auto *header : filters->list()->widget()->findChildren<SliverSubHeader *>())
            headings.append(header->text());
        QCOMPARE(headings, (QStringList { u"Specialties"_qs, u"Gender"_qs, u"Doctor offers"_qs }));

        // Equal counts come out in text order; a boolean without matches is not offered; the
        // electronic-records row shows the logo instead of a text and does not announce its count.
        QCOMPARE(SearchedPanel::texts(panel.rows(filters, u"Specialties"_qs)),
                 (QStringList { u"Cardiology,, 5 matches"_qs, u"Family Medicine,, 3 matches"_qs,
                                u"Pediatrics,, 3 matches"_qs }));
        const QList<Row> offers = panel.rows(filters, u"Doctor offers"_qs);
        QCOMPARE(offers.size(), 2);
        QCOMPARE(offers[0].text, u"Sees children,, 4 matches"_qs);
        QCOMPARE(offers[1].text, QString());
        // The count is still drawn for this row, although its accessible name is empty.
        QCOMPARE(static_cast<CheckBoxTile *>(offers[1].widget)->countText(), u" - (2)"_qs);

        // Escape closes the panel without a change.
        QTest::keyClick(panel.widget.filterPanel(), Qt::Key_Escape);
        QTRY_VERIFY(!panel.widget.filterPanel());
        // Still the opening search only: closing with Escape must not search again.
        QCOMPARE(panel.finished.count(), 1);
    }

    void pickOneAllRemovesTheParameter()
    {
        SearchedPanel panel;
        QList<Row> rows = panel.rows(panel.openFilters(), u"Gender"_qs);
        // The count for "All" is the sum of the others, 5 and 3.
        QCOMPARE(SearchedPanel::texts(rows),
                 (QStringList { u"All - (8)"_qs, u"Female - (5)"_qs, u"Male - (3)"_qs }));
        QVERIFY(rows[0].ticked);

        panel.tap(rows[1]);
        // The parameter keeps the readable value, while the request carries the code F for it.
        QCOMPARE(panel.parameter(u"gender"_qs), Json("Female"));
        QCOMPARE(panel.sent(u"gender"_qs), QStringList { u"F"_qs });

        rows = panel.rows(panel.openFilters(), u"Gender"_qs);
        // Once a value is chosen, "All" is listed without its count.
        QCOMPARE(SearchedPanel::texts(rows),
                 (QStringList { u"All"_qs, u"Female - (5)"_qs, u"Male - (3)"_qs }));
        QVERIFY(rows[1].ticked);
        panel.tap(rows[0]);
        // "All" is not a value of its own: choosing it removes the parameter, so the request has
        // no gender at all.
        QVERIFY(panel.parameter(u"gender"_qs).is_null());
        QCOMPARE(panel.sent(u"gender"_qs), QStringList());

        // Tapping the selected row again only closes the panel.
        rows = panel.rows(panel.openFilters(), u"Gender"_qs);
        // Clicked directly, because tap() waits for another search and none is to run here.
        static_cast<RadioButtonTile *>(rows[0].widget)->radioButton()->click();
        QTRY_VERIFY(!panel.widget.filterPanel());
        // The opening search, Female and All; the repeated tap added nothing.
        QCOMPARE(panel.finished.count(), 3);
    }

    void pickMultipleTicksAndUnticksToAbsent()
    {
        SearchedPanel panel;
        QList<Row> rows = panel.rows(panel.openFilters(), u"Specialties"_qs);
        panel.tap(rows[2]); // Pediatrics
        // A single choice is already stored as an array. The parameter is called "specialties" but
        // the query name is "specialty", sent once for each value.
        QCOMPARE(panel.parameter(u"specialties"_qs), Json::array({ "Pediatrics" }));
        QCOMPARE(panel.sent(u"specialty"_qs), QStringList { u"Pediatrics"_qs });
        QCOMPARE(panel.state().filterCount(), 1);
        QCOMPARE(panel.widget.statusHeader()->filterButton()->text(), u"1 Filter"_qs);
        QVERIFY(panel.widget.statusHeader()->clearFiltersButton()->isVisible());

        // The ticked option comes first and hides its count.
        rows = panel.rows(panel.openFilters(), u"Specialties"_qs);
        QCOMPARE(rows[0].text, u"Pediatrics"_qs);
        QVERIFY(rows[0].ticked);
        QCOMPARE(static_cast<CheckBoxTile *>(rows[0].widget)->countText(), QString());
        // Pediatrics has moved to the top, so Cardiology is now the second row instead of the
        // first.
        panel.tap(rows[1]); // Cardiology
        // Values stay in the order they were ticked, not in the order of the panel.
        QCOMPARE(panel.parameter(u"specialties"_qs), Json::array({ "Pediatrics", "Cardiology" }));
        QCOMPARE(panel.sent(u"specialty"_qs), (QStringList { u"Pediatrics"_qs, u"Cardiology"_qs }));
        QCOMPARE(panel.widget.statusHeader()->filterButton()->text(), u"2 Filters"_qs);

        for (const QString &untick : { u"Pediatrics"_qs, u"Cardiology"_qs }) {
            // Read anew in each round because every tap closes the panel and reorders the rows.
            // The search goes by the bare text, which fits since a ticked row has no count in its
            // name.
            rows = panel.rows(panel.openFilters(), u"Specialties"_qs);
            const auto row =
                std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return r.text == untick; });
            QVERIFY(row != rows.end());
            panel.tap(*row);
        }
        // Unticking the last value removes the parameter instead of leaving an empty array behind.
        QVERIFY(panel.parameter(u"specialties"_qs).is_null());
        QCOMPARE(panel.sent(u"specialty"_qs), QStringList());
        QCOMPARE(panel.widget.statusHeader()->filterButton()->text(), u"Apply Filters"_qs);
    }

    void typeaheadSelectionRowIsLocked()
    {
        SearchedPanel panel;
        QSignalSpy finished(&panel.widget, &VozuriveWidget::searchFinished);
        auto suggestion = std::make_shared<const TypeaheadSuggestion>(TypeaheadSuggestion::fromJson(
            test::parsed(suggestionJson("Specialty", "Cardiology", "specialties", "specialty"))));
        // Runs the event loop until the coroutine has finished, so the state can be checked on the
        // next line.
        QCoro::waitFor(panel.state().typeaheadOptionSelected(suggestion));
        QVERIFY(panel.state().isTypeaheadSelection(u"specialties"_qs, u"Cardiology"_qs));
        QVERIFY(!panel.state().isTypeaheadSelection(u"specialties"_qs, u"Pediatrics"_qs));
        // The value sits in the same parameter as panel choices, but a typeahead selection does
        // not count as a filter.
        QCOMPARE(panel.state().filterCount(), 0);

        QList<Row> rows = panel.rows(panel.openFilters(), u"Specialties"_qs);
        QCOMPARE(rows[0].text, u"Cardiology"_qs);
        QVERIFY(rows[0].ticked);
        // Ticked but disabled: what was chosen through the typeahead cannot be unticked in the
        // panel.
        QVERIFY(!rows[0].enabled);
        panel.tap(rows[1]);
        // The panel's choice is added behind the typeahead value. Of the two values only Family
        // Medicine counts as a filter, hence the 1 below.
        QCOMPARE(panel.parameter(u"specialties"_qs), Json::array({ "Cardiology", "Family Medicine" }));
        QCOMPARE(panel.state().filterCount(), 1);
    }

    void groupBooleansSetTrueOrAbsent()
    {
        SearchedPanel panel;
        panel.tap(panel.rows(panel.openFilters(), u"Doctor offers"_qs)[0]);
        QCOMPARE(panel.parameter(u"seesChildren"_qs), Json(true));
        QCOMPARE(panel.sent(u"sees_children"_qs), QStringList { u"true"_qs });
        // Index 2 is the "Doctor offers" group and its child 0 the "Sees children" option, so this
        // line depends on the order of the filters.
        QVERIFY(panel.state().boolOptionSelected(panel.state().filters()[2].groupChildren()->at(0)));

        const QList<Row> rows = panel.rows(panel.openFilters(), u"Doctor offers"_qs);
        QVERIFY(rows[0].ticked);
        QCOMPARE(rows[0].text, u"Sees children"_qs);
        panel.tap(rows[0]);
        // Unticking removes the parameter; false is neither stored nor sent.
        QVERIFY(panel.parameter(u"seesChildren"_qs).is_null());
        QCOMPARE(panel.sent(u"sees_children"_qs), QStringList());
    }

    void filterCount_data()
    {
        QTest::addColumn<QString>("property");
        // Holds JSON text, so the quotes of a string value belong to the column.
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");

        QTest::newRow("nothing set") << QString() << QString() << 0;
        QTest::newRow("pick one") << u"gender"_qs << u"\"Female\""_qs << 1;
        QTest::newRow("two values") << u"specialties"_qs << u"[\"A\", \"B\"]"_qs << 2;
        // Values are counted one by one and empty ones are left out, so this array of two gives 1.
        QTest::newRow("empty value skipped") << u"specialties"_qs << u"[\"A\", \"\"]"_qs << 1;
        QTest::newRow("true") << u"seesChildren"_qs << u"true"_qs << 1;
        QTest::newRow("false") << u"seesChildren"_qs << u"false"_qs << 0;
        // A parameter whose mapping is hidden does not count, while one without any mapping, as in
        // the last row, does.
        QTest::newRow("hidden mapping") << u"sortByCode"_qs << u"\"N\""_qs << 0;
        QTest::newRow("absent") << u"gender"_qs << u"null"_qs << 0;
        QTest::newRow("no mapping") << u"somethingElse"_qs << u"7"_qs << 1;
    }

    void filterCount()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(int, count);
        SearchedPanel panel;
        // The first row sets nothing, so it shows that the searched keyword alone gives a count of
        // 0.
        if (!property.isEmpty())
            panel.state().searchParameters().set(property, Json::parse(value.toStdString()));
        QCOMPARE(panel.state().filterCount(), count);
    }

    void clearFiltersKeepsTheSelection()
    {
        SearchedPanel panel;
        // Row 2 is Male, after All and Female.
        panel.tap(panel.rows(panel.openFilters(), u"Gender"_qs)[2]);
        QCOMPARE(panel.sent(u"gender"_qs), QStringList { u"M"_qs });
        LogCapture log;
        QTest::mouseClick(panel.widget.statusHeader()->clearFiltersButton(), Qt::LeftButton);
        // The opening search, the tap on Male and the search that clearing starts.
        QTRY_COMPARE(panel.finished.count(), 3);
        QCOMPARE(log.matching(u"Clear filters tapped"_qs).size(), 1);
        QCOMPARE(panel.sent(u"gender"_qs), QStringList());
        // Clearing removes the filters only: the typed keyword and the my_providers value go out
        // again as before.
        QCOMPARE(panel.sent(u"keyword"_qs), QStringList { u"heart"_qs });
        QCOMPARE(panel.sent(u"my_providers"_qs), QStringList { u"5990"_qs });
        QCOMPARE(panel.state().filterCount(), 0);
        QVERIFY(!panel.widget.statusHeader()->clearFiltersButton()->isVisible());
    }

    void sortAndRadiusDialogs_data()
    {
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        // Both this column and "tap" are row indexes in the dialog, counted from 0.
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("tap");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sent");

        // In both lists row 1 is selected at the start: Distance for the order and 25 miles for
        // the radius. An empty "sent" marks the rows that tap this same choice and expect no new
        // request.
        const QStringList orders { u"Best match"_qs, u"Distance"_qs, u"Name"_qs };
        const QStringList radii { u"5 miles"_qs, u"25 miles"_qs, u"100 miles"_qs };
        QTest::newRow("sort by name")
            << true << u"Order doctors by"_qs << orders << 1 << 2 << u"sort_by_code"_qs << u"N"_qs;
        QTest::newRow("same sort") << true << u"Order doctors by"_qs << orders << 1 << 1 << u"sort_by_code"_qs
                                   << QString();
        QTest::newRow("radius 100") << false << u"Search for doctors within"_qs << radii << 1 << 2
                                    << u"max_radius_miles"_qs << u"100"_qs;
        QTest::newRow("same radius") << false << u"Search for doctors within"_qs << radii << 1 << 1
                                     << u"max_radius_miles"_qs << QString();
    }

    void sortAndRadiusDialogs()
    {
        QFETCH(bool, sort);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        QFETCH(int, selected);
        QFETCH(int, tap);
        QFETCH(QString, query);
        QFETCH(QString, sent);

        SearchedPanel panel;
        LogCapture log;
        SearchStatusHeader *header = panel.widget.statusHeader();
        QTest::mouseClick(sort ? header->sortLink() : header->radiusLink(), Qt::LeftButton);
        QCOMPARE(log.matching(sort ? u"Sort order tapped"_qs : u"Search range miles tapped"_qs).size(), 1);
        // A QPointer turns null when the dialog is deleted, which is how the test notices further
        // down that it has closed.
        QPointer<ChoiceDialog> dialog = panel.widget.findChild<ChoiceDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->title(), title);
        QStringList shown;
        for (int i = 0; i < int(dialog->rows().size()); ++i) {
            RadioButtonTile *row = dialog->rows()[std::size_t(i)];
            shown.append(accessibleName(row));
            QCOMPARE(row->isSelected(), i == selected);
            // The state a screen reader gets is checked beside the widget's own, so the two cannot
            // drift apart.
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
            QCOMPARE(node->role(), QAccessible::RadioButton);
            QCOMPARE(bool(node->state().checked), i == selected);
        }
        QCOMPARE(shown, labels);
        // Keyboard focus starts on the selected row, and each row shows when it has focus.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->rows()[std::size_t(selected)]);
        QVERIFY(test::focusIsVisible(dialog->rows()[0], dialog->rows()[1]));

        dialog->rows()[std::size_t(tap)]->radioButton()->click();
        QTRY_VERIFY(dialog.isNull());
        if (sent.isEmpty()) {
            // Requests are counted here, not finished searches: the only one is still the search
            // of the constructor.
            QCOMPARE(panel.fixture.server.requestsTo(doctorsPath).size(), std::size_t(1));
        } else {
            QTRY_COMPARE(panel.finished.count(), 2);
            QCOMPARE(panel.sent(query), QStringList { sent });
        }
    }

    // While the panel is open, Tab and Shift+Tab go round its controls only; each is heard as the
    // control it is, with its label, and shows its focus. Nothing behind it is reached.
    void panelHoldsTheKeyboard()
    {
        SearchedPanel panel;
        // Focus and key presses reach the controls only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&panel.widget));
        QPushButton *filterButton = panel.widget.statusHeader()->filterButton();
        // The panel is opened from the keyboard, so the focus has a known place to return to when
        // it closes.
        filterButton->setFocus();
        QTest::keyClick(filterButton, Qt::Key_Space);
        QVERIFY(panel.widget.filterPanel());
        auto *sheet = static_cast<FilterPanel *>(panel.widget.filterPanel()->sheet());
        // QRect::right() is left plus width minus 1, so a sheet flush with the window edge ends at
        // width - 1. Until then it is still sliding.
        QTRY_COMPARE(sheet->geometry().right(), panel.widget.width() - 1); // slid in

        const QList<QWidget *> stops = test::tabCycle();
        QCOMPARE(stops.size(), 9); // back, three specialties, three genders, two offers
        QStringList heard;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // A single stop outside the sheet would mean that Tab can leave the open panel.
            QVERIFY(sheet->isAncestorOf(stops[i]));
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(stops[i]);
            heard.append(node->text(QAccessible::Name));
            QVERIFY(test::acts(stops[i]));
            // The focus look is checked against the next stop, and the modulo pairs the last stop
            // with the first.
            QVERIFY2(test::focusIsVisible(stops[i], stops[(i + 1) % stops.size()]), qPrintable(heard.back()));
            // Stop 0 is the back button, the only one that is neither a check box nor a radio
            // button.
            if (i > 0)
                QVERIFY(node->role() == QAccessible::CheckBox || node->role() == QAccessible::RadioButton);
        }
        // Starts at 1 to skip the back button and runs across the border between two groups, from
        // the last specialty to the first gender.
        QCOMPARE(heard.mid(1, 4),
                 (QStringList { u"Cardiology,, 5 matches"_qs, u"Family Medicine,, 3 matches"_qs,
                                u"Pediatrics,, 3 matches"_qs, u"All - (8)"_qs }));

        // Shift+Tab from the first control goes to the last one, not to a card behind the panel;
        // Escape then closes the panel and nothing behind it was opened.
        stops.first()->setFocus();
        test::pressTab(false);
        QCOMPARE(QApplication::focusWidget(), stops.last());
        // Even focus set from code on a card behind the panel has to end up inside the sheet
        // again.
        panel.widget.resultList()->cardAt(0)->setFocus();
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!panel.widget.filterPanel());
        QCOMPARE(panel.finished.count(), 1);
        // Closing gives the focus back to the button that opened the panel.
        QCOMPARE(QApplication::focusWidget(), filterButton);
    }

    // On a wide window the panel is a side sheet of the readable width and each count stands
    // beside its label.
    void countsStandBesideTheirLabels()
    {
        SearchedPanel panel;
        panel.widget.resize(1280, 800);
        FilterPanel *filters = panel.openFilters();
        // Waits for the layout to settle; at 1280 the window is wider than the sheet, which stops
        // at the readable width.
        QTRY_COMPARE(filters->width(), readableWidth);
        const QList<Row> specialties = panel.rows(filters, u"Specialties"_qs);
        QCOMPARE(specialties.size(), 3);
        for (const Row &row : specialties) {
            auto *label = row.widget->findChild<TextBlock *>();
            QLabel *count = nullptr;
            for (QLabel *text : row.widget->findChildren<QLabel *>())
                count = text->text().startsWith(u" - ("_qs) ? text : count;
            QVERIFY(label && count);
            // Measures the gap from the right end of the label to the start of the count, which
            // has to stay under 16 pixels.
            QVERIFY2(count->x() - (label->x() + label->width()) < 16, qPrintable(row.text));
        }
    }

    void pinnedHeadingFollowsTheScroll()
    {
        SearchedPanel panel;
        // Made low before the panel opens, so that its list is longer than the view and can
        // scroll.
        panel.widget.resize(600, 200);
        FilterPanel *filters = panel.openFilters();
        PinnedHeaderList *list = filters->list();
        const QList<SliverSubHeader *> headers = list->widget()->findChildren<SliverSubHeader *>();
        // A scroll bar clamps its value to the maximum, so the list must be able to scroll past
        // the second heading before that position is set.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > headers[1]->y() + 5);
        // At the top the first heading is still in its own place, so nothing is pinned.
        QCOMPARE(list->pinnedHeading(), QString());
        list->verticalScrollBar()->setValue(headers[0]->y() + 5);
        QCOMPARE(list->pinnedHeading(), u"Specialties"_qs);
        // Five pixels past the second heading are enough for it to take over from the first.
        list->verticalScrollBar()->setValue(headers[1]->y() + 5);
        QCOMPARE(list->pinnedHeading(), u"Gender"_qs);
    }
};

QTEST_MAIN(tst_FilterPanel)
#include "tst_FilterPanel.moc"
