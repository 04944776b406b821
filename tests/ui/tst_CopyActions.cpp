/*
 * Checks that the value shown by a contact or address widget can be copied with Ctrl+C, from the
 * context menu and through the accessibility interface, and that copying launches nothing. A test
 * of a widget builds it with a recording launcher and hands it to a Window, which puts a known
 * text on the clipboard; the test then acts and compares the clipboard and the launcher's lists.
 * The clipboard belongs to the whole process, so the Window has to come before any check of it.
 * The launcher is declared ahead of the Window, so it outlives the widgets that point to it.
 */
#include "CardTestSupport.h"
#include "RecordingUrlLauncher.h"
#include "support/ParsedJson.h"
#include "ui/cards/LocationCard.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/CopyableText.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/TextBlock.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Differs from every value the tests copy, so finding it on the clipboard proves that nothing was
// copied.
const QString untouched = u"what the clipboard held before"_s;
const QString addressText = u"100 Ocean Blvd, Long Beach, CA 90802"_s;

Address address()
{
    return Address::fromJson(
        test::parsed(Json { { "location_name", "Harbor Clinic" },
                            { "address", addressText.toStdString() },
                            { "location_directions", "https://maps.example.com/?q=1" } }));
}

// One of the widgets that show a value: "phone", "fax", "e-mail" or "address".
QWidget *copyableWidget(const QString &kind, UrlLauncher *launcher)
{
    // The test rows expect 562-555-0100 for this number, so copying the raw text with its "+1" and
    // brackets would fail.
    if (kind == u"phone")
        return new ClickableContact(Contact(u"+1 (562) 555 0100"_s, u"Primary"_s), nullptr, 0,
                                    PhoneNumberTypeLocation::right, launcher);
    if (kind == u"fax")
        return new ClickableContact(Contact(u"562.555.0109"_s, u"Fax"_s), nullptr, 1,
                                    PhoneNumberTypeLocation::top, launcher);
    if (kind == u"e-mail")
        return new ClickableContact(
            Contact(std::nullopt, std::nullopt, u"front.desk@example.org"_s, u"E-Mail"_s), nullptr, 2,
            PhoneNumberTypeLocation::right, launcher);
    // Every other kind ends here, so a misspelled kind yields an address widget and not an error.
    return new ClickableAddress(address(), u"Address for Harbor Clinic"_s, launcher);
}

// Looks at direct children only, so a CopyableText deeper in the widget is not found; the result
// is nullptr when there is none.
CopyableText *copyableOf(QWidget *widget)
{
    return widget->findChild<CopyableText *>(QString(), Qt::FindDirectChildrenOnly);
}

// A point on what the widget draws: the middle of a contact row, the start of an address's text.
QPoint drawnPoint(QWidget *widget)
{
    if (qobject_cast<ClickableAddress *>(widget)) {
        // The text block can be much wider than its text, which would leave its middle blank; 4
        // pixels from the left edge, at half the height, is where the text starts.
        auto *text = widget->findChild<TextBlock *>();
        return text->mapTo(widget, QPoint(4, text->height() / 2));
    }
    return widget->rect().center();
}

// Right-clicks at a point of the widget the way the window system does: through its window, which
// turns the press into the context menu request.
void rightClick(QWidget *widget, QPoint point)
{
    // A top-level widget has no window handle until its native window is created, so the widget
    // has to sit in a shown Window first.
    QWindow *window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), point);
    QTest::mousePress(window, Qt::RightButton, {}, at);
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
}

QString clipboardText(QClipboard::Mode mode = QClipboard::Clipboard)
{
    return QGuiApplication::clipboard()->text(mode);
}

// A window with a text field and the widget below it, active, the clipboard set to `untouched`.
struct Window
{
    // Owns everything: the layout makes the field and the widget under test children of this
    // window, which deletes them with itself.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit *field = new QLineEdit;

    explicit Window(QWidget *widget, QSize size = { 500, 200 })
    {
        auto *column = new QVBoxLayout(window.get());
        column->addWidget(field);
        column->addWidget(widget);
        column->addStretch(1);
        window->resize(size);
        window->show();
        window->activateWindow();
        // Focus and key handling depend on an active window, so the run is aborted here instead of
        // failing later in a less clear place.
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window is not active");
        // Set anew for each Window, since an earlier test or data row may have left its own copy
        // on the clipboard.
        QGuiApplication::clipboard()->setText(untouched, QClipboard::Clipboard);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(untouched, QClipboard::Selection);
    }
};

void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("phone") << u"phone"_s << u"562-555-0100"_s;
    QTest::newRow("fax") << u"fax"_s << u"562-555-0109"_s;
    QTest::newRow("e-mail") << u"e-mail"_s << u"front.desk@example.org"_s;
    QTest::newRow("address") << u"address"_s << addressText;
}

} // namespace

// Qt Test calls the private slots in order of declaration, and one with a matching _data slot once
// for each row.
class tst_CopyActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, so a platform without a working clipboard shows up here and not as a failed copy
    // in the tests below.
    void clipboardWorksInTheProcess()
    {
        CopyableText::toClipboard(u"check"_s);
        QCOMPARE(clipboardText(), u"check"_s);
    }

    // Ctrl+C copies the value as shown while the widget has focus, and only then.
    void ctrlCCopiesTheShownValue_data() { addKinds(); }

    void ctrlCCopiesTheShownValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        test::RecordingUrlLauncher launcher;
        QWidget *widget = copyableWidget(kind, &launcher);
        Window window(widget);

        // The field is empty and has no selection, so its own Ctrl+C leaves the clipboard alone; a
        // change here would mean that the widget reacted without having focus.
        window.field->setFocus();
        QTest::keyClick(window.field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboardText(), untouched);

        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboardText(), shown);
        // Only some platforms, such as X11, have a selection clipboard; there the copy has to
        // reach both.
        if (QGuiApplication::clipboard()->supportsSelection())
            QCOMPARE(clipboardText(QClipboard::Selection), shown);
        QVERIFY(launcher.asked.isEmpty());
        QVERIFY(launcher.launched.isEmpty());
    }

    // The context menu opens from the mouse and from both keys, holds "Copy" alone, and choosing
    // it copies; neither opening nor copying calls, mails or opens directions.
    void contextMenuCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opening");
        const QList<std::pair<QString, QString>> kinds { { u"phone"_s, u"562-555-0100"_s },
                                                         { u"fax"_s, u"562-555-0109"_s },
                                                         { u"e-mail"_s, u"front.desk@example.org"_s },
                                                         { u"address"_s, addressText } };
        // Four kinds by three ways of opening make 12 rows, named like "fax, Menu key".
        for (const auto &[kind, shown] : kinds) {
            for (const QString &opening : { u"right click"_s, u"Menu key"_s, u"Shift+F10"_s })
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(opening)) << kind << shown << opening;
        }
    }

    void contextMenuCopies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, opening);
        test::RecordingUrlLauncher launcher;
        QWidget *widget = copyableWidget(kind, &launcher);
        Window window(widget);
        CopyableText *copyable = copyableOf(widget);
        QVERIFY(copyable);

        if (opening == u"right click") {
            rightClick(widget, drawnPoint(widget));
        } else {
            widget->setFocus(Qt::TabFocusReason);
            if (opening == u"Menu key")
                QTest::keyClick(widget, Qt::Key_Menu);
            else
                QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        }
        // The menu may appear only after further events, so its state is polled; menu() is tested
        // first because it is null while no menu is open.
        QTRY_VERIFY(copyable->menu() && copyable->menu()->isVisible());
        QMenu *menu = copyable->menu();
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->iconText(), u"Copy"_s);
        QCOMPARE(clipboardText(), untouched);

        // Return is sent without an arrow key before it, so "Copy" must already be the current
        // item when the menu opens.
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(clipboardText(), shown);
        QTRY_VERIFY(!copyable->menu());
        // A launch could come late, so events run for another 20 ms before the checks that nothing
        // happened.
        QTest::qWait(20);
        QVERIFY(launcher.asked.isEmpty());
        QVERIFY(launcher.launched.isEmpty());
        QVERIFY(!SnackBar::current(widget));
    }

    // Assistive technology finds "Copy" beside the tap, with its keys; asking for it copies, and
    // the tap still does what it did.
    void screenReaderOffersCopy_data() { addKinds(); }

    void screenReaderOffersCopy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        test::RecordingUrlLauncher launcher;
        QWidget *widget = copyableWidget(kind, &launcher);
        Window window(widget);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
        const QString label = node->text(QAccessible::Name);
        QVERIFY(!label.isEmpty());
        QAccessibleActionInterface *actions = node->actionInterface();
        QVERIFY(actions);
        // Compares the whole list, so a missing, extra or reordered action fails; the tap has to
        // stay first.
        QCOMPARE(actions->actionNames(),
                 (QStringList { QAccessibleActionInterface::pressAction(), u"Copy"_s }));
        // By default toString() gives the portable form "Ctrl+C", so a binding written in a
        // translated form would not match.
        QVERIFY(
            actions->keyBindingsForAction(u"Copy"_s).contains(QKeySequence(Qt::CTRL | Qt::Key_C).toString()));
        QCOMPARE(actions->localizedActionName(u"Copy"_s), u"Copy"_s);

        actions->doAction(u"Copy"_s);
        QCOMPARE(clipboardText(), shown);
        QVERIFY(launcher.asked.isEmpty());

        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(launcher.launched.size(), 1);
        QCOMPARE(node->text(QAccessible::Name), label);
    }

    // On a card, a right click on the address opens the address's menu and not the card; a right
    // click beside it opens neither, while a left click there still opens the card.
    void rightClickOnACardsAddressOpensNoCard()
    {
        test::RecordingUrlLauncher launcher;
        PageRequests pages;
        AppContext context;
        context.pages = &pages;
        context.launcher = &launcher;
        Json json = test::fixture(u"records/location-search.json"_s);
        json["distance"] = 1.5;
        auto *card = new LocationCard(Location::fromJson(std::nullopt, test::parsed(json)),
                                      ProfileImageType::square, context);
        Window window(card, { 1300, 400 });
        QSignalSpy opened(&pages, &PageRequests::detailRequested);
        auto *address = card->findChild<ClickableAddress *>();
        QVERIFY(address);
        CopyableText *copyable = copyableOf(address);
        auto *text = address->findChild<TextBlock *>();
        const int textWidth = int(QFontMetricsF(text->font()).horizontalAdvance(text->text()));
        // The point used below lies 60 pixels past the end of the text. With a text of 250 pixels
        // the block must be wider than 350, so x = 310 is still inside it.
        QVERIFY2(text->width() > textWidth + 100, "the row is not wider than its text");

        rightClick(address, drawnPoint(address));
        QTRY_VERIFY(copyable->menu() && copyable->menu()->isVisible());
        QTest::keyClick(copyable->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!copyable->menu());
        QCOMPARE(clipboardText(), untouched);

        const QPoint beside = text->mapTo(address, QPoint(textWidth + 60, text->height() / 2));
        rightClick(address, beside);
        QTest::qWait(20);
        QVERIFY(!copyable->menu());
        // Asks for any open popup, which would also catch a menu opened by the card itself.
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(opened.size(), 0);
        QVERIFY(launcher.asked.isEmpty());

        // The same spot opens the card with the left button: the right click was not lost on the way.
        QWindow *handle = window.window->windowHandle();
        QTest::mouseClick(handle, Qt::LeftButton, {}, address->mapTo(window.window.get(), beside));
        QCOMPARE(opened.size(), 1);
        QVERIFY(launcher.asked.isEmpty());
    }
};

// Creates the QApplication that the widgets and the clipboard need; the .moc include supplies the
// meta-object code of the class declared in this .cpp file.
QTEST_MAIN(tst_CopyActions)
#include "tst_CopyActions.moc"
