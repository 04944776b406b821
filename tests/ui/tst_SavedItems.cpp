/*
 * Tests saving records from end to end: the save button and Ctrl+D on a detail page, the Saved
 * page, the alerts, and the other actions in the detail's menu. SavedFixture joins a window, a
 * scripted HTTP service and a SavedItemStore in a temporary folder; requests go through the
 * router's pages, and the tests then look at the top page, the store and the requests recorded by
 * the server. Saving and loading finish later, so tests wait with QTRY macros before they check
 * results. Calling openStore again plays a restart, after which pointers and signal spies on the
 * old store are no longer valid.
 */
#include "DetailTestSupport.h"
#include "KeyboardTestSupport.h"
#include "core/saved/SavedItemStore.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "ui/detail/DetailActions.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/saved/SavedItemRow.h"
#include "ui/saved/SavedPage.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/Tappable.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

const QString doctorName = u"Dana Q. Whitfield, MD"_s;
const QString locationName = u"Harbor Heart Clinic - Long Beach"_s;

// A window whose pages are opened by the router against a scripted service, with saved records
// kept in a temporary data folder.
struct SavedFixture : test::CardFixture
{
    // Declared before the store so that it is destroyed after it: the database is closed before
    // its folder is deleted.
    QTemporaryDir folder;
    std::unique_ptr<SavedItemStore> store;

    SavedFixture()
    {
        // The answers are turned into text once and copied into the handler, which then depends on
        // nothing local to this constructor.
        const std::string doctor = test::doctorDetailAnswer().dump();
        const std::string location = test::locationDetailAnswer().dump();
        server.on("/api/v1/vozurive/detail",
                  [doctor, location](const test::ScriptedHttpServer::RecordedRequest &request) {
                      test::ScriptedHttpServer::Response response;
                      // The record is chosen by the identifier in the request: ID=L-77 gets the
                      // location, and any other request gets the doctor.
                      response.body = request.target.find("ID=L-77") != std::string::npos ? location : doctor;
                      return response;
                  });
        openStore();
        router.setOptionsSource([] { return test::detailOptions(); });
        navigator.resize(800, 900);
        navigator.show();
        if (!QTest::qWaitForWindowExposed(&navigator))
            qFatal("no window");
    }

    // The store as a new start of the program finds it.
    void openStore()
    {
        // The context's pointer is cleared before the assignment destroys the old store, so it
        // does not point at a dead object in between.
        context.saved = nullptr;
        store = std::make_unique<SavedItemStore>(folder.filePath(u"saved.sqlite"_s));
        context.saved = store.get();
    }

    // Only starts the request. The page comes later, so callers wait for shownDetail() or for an
    // error page.
    void requestDetail(RecordKind kind, const QString &id, const QString &name)
    {
        DetailRequest request;
        request.kind = kind;
        request.id = id;
        request.name = name;
        request.loadingText = u"Loading"_s;
        request.returnTo = u"matches"_s;
        pages.requestDetail(request);
    }

    // Null until the top page is a detail that has its body, which lets QTRY_VERIFY(shownDetail())
    // wait for the loaded record and not just for the page.
    SearchDetail *shownDetail() const
    {
        auto *detail = qobject_cast<SearchDetail *>(navigator.top());
        return detail && detail->bodyView() ? detail : nullptr;
    }
    SavedPage *savedPage() const { return qobject_cast<SavedPage *>(navigator.top()); }

    // Opens the Saved page and waits until it lists what is saved, with what the rows' kept answers
    // say; null when it did not.
    SavedPage *openSaved()
    {
        // The page is expected on top as soon as the request returns; only its summaries have to
        // be waited for.
        pages.requestSaved();
        SavedPage *page = savedPage();
        if (!page)
            return nullptr;
        // Read on workers that may finish before anything here could wait for a signal.
        return QTest::qWaitFor([page] { return page->showsSummaries(); }, 10000) ? page : nullptr;
    }

    // Opens the doctor's detail and saves it with Ctrl+D.
    void saveDoctor()
    {
        requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        QTRY_VERIFY(shownDetail());
        SearchDetail *detail = shownDetail();
        // The shortcut goes through the window, so the focus is first placed on the page that
        // should handle it.
        detail->setFocus();
        QTest::keySequence(detail->window(), QKeySequence(Qt::CTRL | Qt::Key_D));
        // Waits for the store and not for the button, so a test may go on to reopen the store or
        // stop the service.
        QTRY_VERIFY(store->contains(RecordKind::doctor, u"P-1001"_s));
    }
};

// Names in the order in which the page shows its rows, for checking the sort order.
QStringList rowNames(SavedPage *page)
{
    QStringList names;
    for (SavedItemRow *row : page->rows())
        names << row->item().name;
    return names;
}

} // namespace

// Each test makes a fixture of its own with a new folder, so no saved record carries over from one
// test to another.
class tst_SavedItems : public QObject
{
    Q_OBJECT

private slots:
    void saveToggleNamesWhatItDoes()
    {
        SavedFixture fixture;
        fixture.requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        QTRY_VERIFY(fixture.shownDetail());
        QToolButton *toggle = fixture.shownDetail()->actions()->saveButton();
        QVERIFY(toggle);
        // The name tells what a press will do, not the present state, so it has to change with
        // every save and removal.
        QCOMPARE(toggle->accessibleName(), u"Save "_s + doctorName);
        QVERIFY(!fixture.shownDetail()->actions()->isSaved());

        toggle->click();
        // The click returns before the store has the record, hence the wait; the name, state and
        // message are checked after it.
        QTRY_VERIFY(fixture.store->contains(RecordKind::doctor, u"P-1001"_s));
        QCOMPARE(toggle->accessibleName(), u"Remove "_s + doctorName + u" from saved"_s);
        QVERIFY(fixture.shownDetail()->actions()->isSaved());
        QVERIFY(SnackBar::current(fixture.shownDetail()));
        QCOMPARE(SnackBar::current(fixture.shownDetail())->text(),
                 u"Saved. "_s + doctorName + u" is kept under Saved in the menu."_s);

        // The answer is kept as the service sent it, for reading it while the service is away.
        const std::optional<SavedItem> kept =
            QCoro::waitFor(fixture.store->item(RecordKind::doctor, u"P-1001"_s));
        QCOMPARE(kept->name, doctorName);
        // Compared as parsed JSON, so that spacing and the order of keys do not matter, only the
        // content.
        QCOMPARE(Json::parse(kept->answer.toStdString()), test::doctorDetailAnswer());

        // The same button takes the record out again and must return to its first name.
        toggle->click();
        QTRY_VERIFY(!fixture.store->contains(RecordKind::doctor, u"P-1001"_s));
        QCOMPARE(toggle->accessibleName(), u"Save "_s + doctorName);
    }

    void savedPageListsNewestFirstAndOpensAfresh()
    {
        SavedFixture fixture;
        fixture.saveDoctor();
        fixture.requestDetail(RecordKind::location, u"L-77"_s, locationName);
        QTRY_VERIFY(fixture.shownDetail() && fixture.shownDetail()->record().isLocation());
        // Deliberately not waited for: the store is replaced straight afterwards, and the location
        // must still be in the list.
        fixture.shownDetail()->actions()->toggleSaved();

        // Kept across a restart, even one that comes while the save is under way.
        fixture.openStore();
        SavedPage *page = fixture.openSaved();
        QVERIFY(page);
        // The location was saved last, so it comes first.
        QCOMPARE(rowNames(page), (QStringList { locationName, doctorName }));
        QVERIFY(!page->emptyText()->isVisible());
        // Under each name, what its kept answer says: a doctor's specialties and address.
        SavedItemRow *doctorRow = page->rows().at(1);
        // The expected summary is drawn from the same answer by the same parser that reads the
        // service's replies, so a change of the fixture needs no change here.
        const SearchDetailServiceResponse kept =
            SearchDetailServiceResponse::fromJson(test::parsed(test::doctorDetailAnswer()));
        // Specialties are joined with commas, then a middle dot leads to the address.
        QCOMPARE(doctorRow->summary(),
                 kept.doctor()->specialties().join(u", "_s) + u" · "_s
                     + *kept.doctor()->address()->address());
        const SearchDetailServiceResponse keptLocation =
            SearchDetailServiceResponse::fromJson(test::parsed(test::locationDetailAnswer()));
        QCOMPARE(page->rows().at(0)->summary(), *keptLocation.location()->address().address());
        // A screen reader hears the row as one name: the record, its summary and its description,
        // parted by commas.
        QCOMPARE(QAccessible::queryAccessibleInterface(doctorRow->opener())->text(QAccessible::Name),
                 doctorName + u", "_s + doctorRow->summary() + u", "_s + doctorRow->description());

        // Forgets the requests made while saving, so that the count at the end covers only the
        // opening of the row.
        fixture.server.clearRequests();
        page->rows().at(1)->opener()->setFocus();
        QTest::keyClick(page->rows().at(1)->opener(), Qt::Key_Return);
        QTRY_VERIFY(fixture.shownDetail());
        QCOMPARE(fixture.shownDetail()->record().name(), doctorName);
        QCOMPARE(fixture.shownDetail()->returnLink()->text(), u"Return to Saved"_s);
        // A notice would mean that the kept copy is shown; none means that the service's answer
        // was used.
        QVERIFY(fixture.shownDetail()->notice().isEmpty());
        // Fetched afresh by its identifier.
        QCOMPARE(fixture.server.requestsTo("/api/v1/vozurive/detail").size(), std::size_t(1));
    }

    // A kept answer that cannot be read costs its row the summary, nothing else.
    void unreadableKeptAnswerShowsNoSummary()
    {
        SavedFixture fixture;
        SavedItem item;
        item.kind = RecordKind::doctor;
        item.id = u"P-1001"_s;
        item.name = doctorName;
        // Cut off in the middle of an array, so parsing it fails. It is saved directly in the
        // store because the pages would keep only what the service sent.
        item.answer = "{\"detail\": [";
        QVERIFY(QCoro::waitFor(fixture.store->save(item)).isDone());
        QVERIFY(fixture.openSaved());
        QCOMPARE(fixture.savedPage()->rows().size(), 1);
        QVERIFY(fixture.savedPage()->rows().at(0)->summary().isEmpty());
        // Opening works despite the broken copy, since the service is up and its fresh answer is
        // used.
        QTest::keyClick(fixture.savedPage()->rows().at(0)->opener(), Qt::Key_Return);
        QTRY_VERIFY(fixture.shownDetail());
    }

    void removingFromTheSavedPage()
    {
        SavedFixture fixture;
        fixture.saveDoctor();
        SavedPage *page = fixture.openSaved();
        QVERIFY(page);
        QCOMPARE(page->rows().size(), 1);
        QCOMPARE(page->rows().at(0)->removeButton()->accessibleName(),
                 u"Remove "_s + doctorName + u" from saved"_s);
        page->rows().at(0)->opener()->setFocus();
        // Delete works on the row's opener, so a keyboard user need not move to the remove button
        // first.
        QTest::keyClick(page->rows().at(0)->opener(), Qt::Key_Delete);
        QTRY_VERIFY(page->rows().isEmpty());
        QVERIFY(!fixture.store->contains(RecordKind::doctor, u"P-1001"_s));
        QVERIFY(page->emptyText()->isVisible());
        QVERIFY(page->emptyText()->text().contains(u"Ctrl+D"_s));
        // The detail page under it follows.
        fixture.router.close(page);
        // saveDoctor left the detail open beneath the Saved page. Its button was set to "Remove"
        // and must have noticed a removal that was made elsewhere.
        QTRY_VERIFY(fixture.shownDetail());
        QCOMPARE(fixture.shownDetail()->actions()->saveButton()->accessibleName(), u"Save "_s + doctorName);
    }

    void outageShowsTheKeptCopy()
    {
        SavedFixture fixture;
        fixture.saveDoctor();
        // Only after saving, because the detail has to be loaded once for there to be a copy to
        // fall back on.
        fixture.server.goDown();
        test::LogCapture log;
        QVERIFY(fixture.openSaved());
        // Space opens a row just as Return does in the tests above.
        QTest::keyClick(fixture.savedPage()->rows().at(0)->opener(), Qt::Key_Space);
        QTRY_VERIFY(fixture.shownDetail());
        SearchDetail *detail = fixture.shownDetail();
        QVERIFY(detail->noticeLabel()->isVisible());
        // Only the beginning is compared, as the date of the saving follows it.
        QVERIFY(
            detail->notice().startsWith(u"The service could not be reached. This is the copy saved on "_s));
        QCOMPARE(detail->noticeLabel()->accessibleName(), detail->notice());
        // Its phone numbers still call.
        QList<ClickableContact *> contacts = detail->findChildren<ClickableContact *>();
        QVERIFY(!contacts.isEmpty());
        ClickableContact *phone = contacts.first();
        QVERIFY(phone->isPhone());
        // The fixture's launcher records the address instead of starting a call. The number must
        // carry the country code, even where the page shows it without one.
        phone->activate();
        QTRY_COMPARE(fixture.launcher.launched.size(), 1);
        QVERIFY(fixture.launcher.launched.first().toString().startsWith(u"tel:+1"_s));
        fixture.server.comeBack();
    }

    void notSavedDuringAnOutageIsAnError()
    {
        SavedFixture fixture;
        fixture.server.goDown();
        test::LogCapture log;
        fixture.requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        // The same outage as in the test before, but nothing was kept for this record, so there is
        // no copy to show and the error page has to appear.
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(fixture.navigator.top()));
        fixture.server.comeBack();
    }

    void moreActionsMenu()
    {
        SavedFixture fixture;
        fixture.requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        QTRY_VERIFY(fixture.shownDetail());
        DetailActions *actions = fixture.shownDetail()->actions();
        QCOMPARE(actions->menuButton()->accessibleName(), u"More actions"_s);
        QCOMPARE(actions->menu()->accessibleName(), u"More actions"_s);
        QStringList texts;
        for (QAction *action : actions->menu()->actions())
            texts << action->text();
        // Pins both the entries and their order.
        QCOMPARE(texts,
                 (QStringList { u"Save contact card…"_s, u"Print…"_s, u"Save as PDF…"_s, u"Copy link"_s,
                                u"Tell me about earlier appointments"_s }));

        actions->copyLinkAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"vozurive:doctor/P-1001"_s);

        // Commas, spaces and full stops of the name stay in the suggested file name; only the
        // ending differs between the two files.
        QCOMPARE(actions->contactCardFileName(), u"Dana Q. Whitfield, MD.vcf"_s);
        QCOMPARE(actions->pdfFileName(), u"Dana Q. Whitfield, MD.pdf"_s);
        QTemporaryDir folder;
        const QString card = folder.filePath(actions->contactCardFileName());
        QVERIFY(actions->writeContactCard(card));
        QFile cardFile(card);
        QVERIFY(cardFile.open(QIODevice::ReadOnly));
        const QByteArray cardBytes = cardFile.readAll();
        // Closed here because the same QFile is opened again further down, which would fail on an
        // open file.
        cardFile.close();
        // The vCard format wants lines ended by CR LF and the version directly after the opening
        // line.
        QVERIFY(cardBytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
        const QString pdf = folder.filePath(actions->pdfFileName());
        QVERIFY(actions->writePdf(pdf));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(5) == "%PDF-");

        // A folder that is not there: a message, and no file.
        test::LogCapture log;
        const QString nowhere = folder.filePath(u"missing/card.vcf"_s);
        QVERIFY(!actions->writeContactCard(nowhere));
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(SnackBar::current(fixture.shownDetail())
                    ->text()
                    .startsWith(u"The contact card could not be written"_s));

        // A disk that cannot take the card (a file size limit fails the writes as a full disk does):
        // the card saved before stays, and the message says why.
        {
            // The inner block bounds the lifetime of the limit to this one write. A card longer
            // than 64 bytes cannot be completed under it.
            const test::FileSizeLimit limit(64);
            QVERIFY(!actions->writeContactCard(card));
        }
        QVERIFY(cardFile.open(QIODevice::ReadOnly));
        // The old bytes must be whole, so a write that fails may not have emptied or shortened the
        // file first.
        QCOMPARE(cardFile.readAll(), cardBytes);
        QVERIFY(SnackBar::current(fixture.shownDetail())->text().endsWith(u": File too large"_s));

        // Choosing the file opens a dialog that does not hold up the event loop.
        actions->contactCardAction()->trigger();
        // Found right after trigger() returns. A dialog that ran its own event loop would not have
        // let the test get this far.
        auto *dialog = fixture.shownDetail()->window()->findChild<QWidget *>(u"saveFileDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // Closed before the print shortcut is sent, so that the open dialog cannot keep the keys
        // from the detail page.
        dialog->close();

        // Print… (and Ctrl+P) asks for the printer the same way.
        QTest::keySequence(fixture.shownDetail()->window(), QKeySequence::Print);
        auto *printDialog = fixture.shownDetail()->window()->findChild<QWidget *>(u"printDialog"_s);
        QVERIFY(printDialog);
        QTRY_VERIFY(printDialog->isVisible());
        printDialog->close();
    }

    // Every Tab stop of the detail page (with its save and menu buttons) and of the Saved page is
    // heard by name, acts and shows its focus; Escape leaves the Saved page with the focus back
    // where it was.
    void keyboardAndScreenReader()
    {
        SavedFixture fixture;
        // A button on the home page, which gives the focus a place to start from and to come back
        // to.
        auto *opener = new QPushButton(u"Saved"_s, fixture.home);
        opener->show();
        fixture.navigator.activateWindow();
        // Without an active window there is no focus widget, and the checks of the Tab order would
        // have nothing to go by.
        QVERIFY(QTest::qWaitForWindowActive(&fixture.navigator));
        fixture.saveDoctor();
        SearchDetail *detail = fixture.shownDetail();
        // Puts the focus inside the page before the Tab stops are gathered.
        detail->returnLink()->setFocus();
        QList<QWidget *> stops = test::tabCycle();
        QVERIFY(stops.contains(detail->actions()->saveButton()));
        QVERIFY(stops.contains(detail->actions()->menuButton()));
        // An empty text means that no stop failed. Otherwise the comparison prints the text
        // returned, which helps to find the stop.
        QCOMPARE(test::firstFaultyTabStop(stops), QString());
        fixture.router.close(detail);
        QTRY_COMPARE(fixture.navigator.top(), fixture.home);

        // Focused before the Saved page opens, since this is the place to which Escape has to
        // return.
        opener->setFocus();
        QCOMPARE(QApplication::focusWidget(), opener);
        SavedPage *page = fixture.openSaved();
        QVERIFY(page);
        page->rows().at(0)->opener()->setFocus();
        stops = test::tabCycle();
        QVERIFY(stops.contains(page->rows().at(0)->opener()));
        QVERIFY(stops.contains(page->rows().at(0)->removeButton()));
        QCOMPARE(test::firstFaultyTabStop(stops), QString());
        // Sent to whichever widget has the focus after the Tab round, so Escape must work from
        // there and not only from the row's opener.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(fixture.navigator.top(), fixture.home);
        QTRY_COMPARE(QApplication::focusWidget(), opener);
    }

    // The bell of a saved doctor's row and the detail's "Tell me about earlier appointments" turn
    // the alerts on and off (off at first), and both show what the store keeps after it is opened
    // again, as at the next start.
    void earlierAlertsAreKeptAcrossAReopen()
    {
        SavedFixture fixture;
        fixture.saveDoctor();
        QAction *detailAlerts = fixture.shownDetail()->actions()->earlierAlertsAction();
        QVERIFY(detailAlerts);
        // The entry may become available only a moment after the save, so this waits; the
        // unchecked state is looked at once it is enabled.
        QTRY_VERIFY(detailAlerts->isEnabled());
        QVERIFY(!detailAlerts->isChecked());
        fixture.router.close(fixture.shownDetail());
        QTRY_COMPARE(fixture.navigator.top(), fixture.home);

        SavedPage *page = fixture.openSaved();
        QVERIFY(page);
        QToolButton *bell = page->rows().at(0)->alertsButton();
        QVERIFY(bell);
        QVERIFY(!bell->isChecked());
        QCOMPARE(bell->accessibleName(), u"Tell me about earlier appointments with "_s + doctorName);
        // The spy is tied to this one store object. After openStore a new spy is needed, which is
        // why changedAgain is made below.
        QSignalSpy changed(fixture.store.get(), &SavedItemStore::alertsChanged);
        bell->setFocus();
        QTest::keyClick(bell, Qt::Key_Space);
        // The bell changes at once, while the store's signal is waited for separately on the next
        // line.
        QVERIFY(bell->isChecked());
        QTRY_COMPARE(changed.size(), 1);
        QTest::keyClick(bell, Qt::Key_Escape);
        QTRY_COMPARE(fixture.navigator.top(), fixture.home);

        // Opened again with neither a Saved page nor a detail showing, so what the new page shows
        // can come only from the file.
        fixture.openStore();
        page = fixture.openSaved();
        QVERIFY(page);
        QVERIFY(page->rows().at(0)->alertsButton()->isChecked());
        QCOMPARE(QCoro::waitFor(fixture.store->alertedItems()).size(), 1);
        fixture.router.close(page);
        QTRY_COMPARE(fixture.navigator.top(), fixture.home);

        fixture.requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        QTRY_VERIFY(fixture.shownDetail());
        // Fetched anew because the earlier pointer belonged to a page that has since been closed.
        detailAlerts = fixture.shownDetail()->actions()->earlierAlertsAction();
        QTRY_VERIFY(detailAlerts->isChecked());
        QSignalSpy changedAgain(fixture.store.get(), &SavedItemStore::alertsChanged);
        detailAlerts->trigger();
        QTRY_COMPARE(changedAgain.size(), 1);
        // The detail started as checked from the bell's change, so this one press turns the alerts
        // off.
        QVERIFY(!detailAlerts->isChecked());
        fixture.openStore();
        QVERIFY(QCoro::waitFor(fixture.store->alertedItems()).isEmpty());
        const std::optional<SavedItem> kept =
            QCoro::waitFor(fixture.store->item(RecordKind::doctor, u"P-1001"_s));
        // Turning the alerts off must leave the record itself saved.
        QVERIFY(kept && !kept->earlierSlotAlerts);
    }

    // A store that this user may only read (here: mode 444, as root too) is listed as it is; the
    // Saved page says that saving is off, and the save button and Ctrl+D say why instead of saving.
    void readOnlyStoreSaysSavingIsOff()
    {
        SavedFixture fixture;
        fixture.saveDoctor();
        // Taken now, because the store that knows the path is destroyed before the mode is
        // changed.
        const QString path = fixture.store->path();
        fixture.context.saved = nullptr;
        // The store has to be closed first: a file that is already open keeps its write access
        // whatever its mode becomes.
        fixture.store.reset();
        const test::FileModes modes;
        // Mode bits do not hold back a privileged process by themselves, so the test is skipped
        // where they cannot be made to count.
        if (!modes.hold())
            QSKIP("the file's mode cannot be made to apply to this process");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Makes the file writable again however the test ends, including at a failed check. It is
        // declared after the fixture and so runs before the folder is removed.
        const auto restore =
            qScopeGuard([&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
        test::LogCapture log;
        fixture.openStore();

        SavedPage *page = fixture.openSaved();
        QVERIFY(page);
        // Reading has to go on working; only changes are refused.
        QCOMPARE(rowNames(page), QStringList { doctorName });
        QTRY_VERIFY(page->storeNotice()->isVisible());
        QVERIFY(page->storeNotice()->text().startsWith(u"Saving is off"_s));
        // Removing says why it cannot.
        page->rows().at(0)->opener()->setFocus();
        QTest::keyClick(page->rows().at(0)->opener(), Qt::Key_Delete);
        // The message is the store's own reason, word for word, and it is there at once, without
        // waiting for a write to fail.
        QCOMPARE(SnackBar::current(page)->text(), fixture.store->savingOff());
        QCOMPARE(page->rows().size(), 1);
        fixture.router.close(page);

        // A record that is not saved yet, so that the shortcut would have to add something to the
        // store.
        fixture.requestDetail(RecordKind::location, u"L-77"_s, locationName);
        QTRY_VERIFY(fixture.shownDetail() && fixture.shownDetail()->record().isLocation());
        SearchDetail *detail = fixture.shownDetail();
        QToolButton *toggle = detail->actions()->saveButton();
        // The reason is on the button before it is pressed, both for the mouse and for a screen
        // reader.
        QCOMPARE(toggle->toolTip(), fixture.store->savingOff());
        QCOMPARE(toggle->accessibleDescription(), fixture.store->savingOff());
        detail->setFocus();
        QTest::keySequence(detail->window(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(SnackBar::current(detail)->text(), fixture.store->savingOff());
        // The store still holds only the doctor, so the refused shortcut has added nothing.
        QCOMPARE(QCoro::waitFor(fixture.store->items()).size(), 1);
        QVERIFY(!fixture.store->contains(RecordKind::location, u"L-77"_s));
    }

    void nothingToSaveInAWindowWithoutStore()
    {
        SavedFixture fixture;
        // Cleared before the detail is requested, so the page is built without a store.
        fixture.context.saved = nullptr;
        fixture.requestDetail(RecordKind::doctor, u"P-1001"_s, doctorName);
        QTRY_VERIFY(fixture.shownDetail());
        // The save button is left out and not merely disabled, so callers of saveButton() must
        // allow for null. The menu stays, as it also has actions that need no store.
        QVERIFY(!fixture.shownDetail()->actions()->saveButton());
        QVERIFY(fixture.shownDetail()->actions()->menuButton());
    }
};

// Creates the application object that widgets, focus and clipboard need, then runs the tests in
// the order in which they are declared.
QTEST_MAIN(tst_SavedItems)
#include "tst_SavedItems.moc"
