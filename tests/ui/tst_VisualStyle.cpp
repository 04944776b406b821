#include "KeyboardTestSupport.h"
#include "answers/ProfilePhoto.h"
#include "core/records/Contact.h"
#include "ui/style/Theme.h"
#include "ui/style/ThemeStyle.h"
#include "ui/widgets/ChoiceDialog.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/TextBlock.h"
#include "ui/widgets/WindowMenu.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace vozurive;
using namespace Qt::StringLiterals;

namespace {

// The bounds of the pixels that differ clearly from `ground`: what was drawn on it.
QRect drawnBounds(const QImage &image, const QColor &ground)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int difference = std::abs(pixel.red() - ground.red())
                + std::abs(pixel.green() - ground.green()) + std::abs(pixel.blue() - ground.blue());
            if (difference > 96)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The contrast ratio of two colours (WCAG 2.2).
double contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &colour) {
        auto channel = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
            + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A window with one button placed at `anchorAt`, on a known spot of the screen.
struct AnchoredWindow
{
    QWidget window;
    QPushButton *anchor = new QPushButton(u"Sort by distance"_s, &window);

    explicit AnchoredWindow(QPoint anchorAt)
    {
        window.setGeometry(100, 80, 480, 360);
        anchor->adjustSize();
        anchor->move(anchorAt);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("The test window did not become active");
    }

    QRect globalArea() const { return { window.mapToGlobal(QPoint(0, 0)), window.size() }; }
};

} // namespace

class tst_VisualStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new ThemeStyle); }

    void scrollBarsShowTheirHandle_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("vertical") << Qt::Vertical;
        QTest::newRow("horizontal") << Qt::Horizontal;
    }

    // Every scroll area's bar has a handle that stands out from its groove (3:1, as the desktop's
    // guidelines ask of a control's parts), and no arrow buttons take the handle's room.
    void scrollBarsShowTheirHandle()
    {
        QFETCH(Qt::Orientation, orientation);
        QScrollArea area;
        auto *content = new QWidget;
        content->setFixedSize(orientation == Qt::Vertical ? QSize(100, 3000) : QSize(3000, 100));
        area.setWidget(content);
        area.resize(300, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = orientation == Qt::Vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
        QVERIFY(bar->isVisible());
        const QImage image = bar->grab().toImage();
        const QColor track = Theme::color(Theme::scrollBarTrack);
        const QRect handle = drawnBounds(image, track);
        QVERIFY(!handle.isEmpty());
        // At the start, the handle starts at the bar's start: there is no arrow before it.
        QVERIFY2((orientation == Qt::Vertical ? handle.top() : handle.left()) <= 3,
                 qPrintable(u"%1"_s.arg(handle.top())));
        const QColor handleColour = image.pixelColor(handle.center());
        QCOMPARE(handleColour, Theme::color(Theme::scrollBarHandle));
        QVERIFY(contrast(handleColour, track) >= 3.0);
        // The handle follows the value to the other end.
        bar->setValue(bar->maximum());
        const QRect atEnd = drawnBounds(bar->grab().toImage(), track);
        const int end = orientation == Qt::Vertical ? bar->height() - 1 - atEnd.bottom()
                                                    : bar->width() - 1 - atEnd.right();
        QVERIFY(end <= 3);
    }

    void menusOpenInsideTheWindow_data()
    {
        QTest::addColumn<QPoint>("anchorAt");
        QTest::newRow("bottom right corner") << QPoint(420, 330);
        QTest::newRow("right edge") << QPoint(430, 20);
        QTest::newRow("bottom edge") << QPoint(10, 335);
        QTest::newRow("middle") << QPoint(200, 150);
    }

    // A menu opened from a button near the window's edge stays inside the window; one with room
    // opens where it was asked to.
    void menusOpenInsideTheWindow()
    {
        QFETCH(QPoint, anchorAt);
        AnchoredWindow shown(anchorAt);
        auto *menu = new WindowMenu(shown.anchor);
        for (const QString &text :
             { u"Save contact card…"_s, u"Print…"_s, u"Save as PDF…"_s, u"Copy link"_s })
            menu->addAction(text);
        const QPoint wanted = shown.anchor->mapToGlobal(QPoint(0, shown.anchor->height()));
        menu->popup(wanted);
        QTRY_VERIFY(menu->isVisible());
        const QRect placed = menu->geometry();
        QVERIFY2(
            shown.globalArea().contains(placed),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        if (shown.globalArea().contains(QRect(wanted, placed.size())))
            QCOMPARE(placed.topLeft(), wanted);
        menu->close();

        // Opened by its button, too.
        auto *button = new QToolButton(&shown.window);
        button->move(anchorAt);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->show();
        QRect fromButton;
        QTimer::singleShot(0, menu, [&] {
            fromButton = menu->geometry();
            menu->close();
        });
        button->showMenu();
        QTRY_VERIFY(!fromButton.isNull());
        QVERIFY(shown.globalArea().contains(fromButton));
    }

    void choiceDialogOpensNextToItsLink_data()
    {
        QTest::addColumn<QPoint>("anchorAt");
        QTest::addColumn<bool>("below");
        QTest::newRow("top left: below") << QPoint(20, 20) << true;
        QTest::newRow("right edge: below, moved in") << QPoint(400, 30) << true;
        QTest::newRow("bottom: above") << QPoint(40, 320) << false;
    }

    // The sort and radius choices open beside the link that opens them, inside the window, and give
    // the focus back to it when they close.
    void choiceDialogOpensNextToItsLink()
    {
        QFETCH(QPoint, anchorAt);
        QFETCH(bool, below);
        AnchoredWindow shown(anchorAt);
        shown.anchor->setFocus();
        std::vector<ChoiceDialog::Choice> choices;
        for (int miles : { 5, 10, 25, 50 })
            choices.push_back({ QString::number(miles) + u" miles"_s, miles });
        QPointer<ChoiceDialog> dialog =
            new ChoiceDialog(u"Search for doctors within"_s, choices, 10, shown.anchor);
        dialog->openNextTo(shown.anchor);
        QTRY_VERIFY(dialog->isVisible());
        const QRect card = dialog->card()->geometry();
        const QRect anchor(shown.anchor->mapTo(&shown.window, QPoint(0, 0)), shown.anchor->size());
        const QRect inside = shown.window.rect().adjusted(ChoiceDialog::margin, ChoiceDialog::margin,
                                                          -ChoiceDialog::margin, -ChoiceDialog::margin);
        QVERIFY(inside.contains(card));
        if (below)
            QCOMPARE(card.top(), anchor.bottom() + 1 + ChoiceDialog::gap);
        else
            QCOMPARE(card.bottom() + 1 + ChoiceDialog::gap, anchor.top());
        // Beside the link, not across the window from it.
        QVERIFY(card.left() <= anchor.right() && card.right() >= anchor.left());
        QVERIFY(!card.intersects(anchor));

        // Drawn as a card: its border and its shadow under it.
        const QImage drawn = shown.window.grab().toImage();
        QCOMPARE(drawn.pixelColor(card.center().x(), card.top()), Theme::color(Theme::popupOutline));
        QVERIFY(drawn.pixelColor(card.center().x(), card.bottom() + 3).lightness()
                < shown.window.palette().color(QPalette::Window).lightness());

        // The keyboard stays in the dialog: focus on the selected row, Tab cycling through the rows.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->rows()[1]);
        QList<QWidget *> visited;
        for (int i = 0; i < int(choices.size()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        QCOMPARE(visited.last(), dialog->rows()[1]);
        for (QWidget *widget : visited)
            QVERIFY(dialog->isAncestorOf(widget));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(QApplication::focusWidget(), shown.anchor);
    }

    void choiceDialogFollowsTheWindow()
    {
        AnchoredWindow shown(QPoint(300, 20));
        auto *dialog = new ChoiceDialog(u"Order doctors by"_s, { { u"Distance"_s, 1 }, { u"Name"_s, 2 } }, {},
                                        shown.anchor);
        dialog->openNextTo(shown.anchor);
        QTRY_VERIFY(dialog->isVisible());
        shown.window.resize(340, 300);
        QTRY_COMPARE(dialog->geometry(), shown.window.rect());
        QVERIFY(shown.window.rect().contains(dialog->card()->geometry()));
        // A click beside the card dismisses it without a choice.
        QSignalSpy chosen(dialog, &ChoiceDialog::choiceChanged);
        QPointer<ChoiceDialog> guard(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, shown.window.height() - 2));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(chosen.count(), 0);
    }

    // A number's label reads as a caption, not as a second link; the number is the link.
    void phoneLabelsAreNotLinks()
    {
        for (PhoneNumberTypeLocation where : { PhoneNumberTypeLocation::top, PhoneNumberTypeLocation::bottom,
                                               PhoneNumberTypeLocation::right }) {
            ClickableContact contact(Contact(u"+1 (562) 555 0100"_s, u"Primary"_s), nullptr, 0, where,
                                     nullptr);
            TextBlock *label = nullptr;
            TextBlock *number = nullptr;
            for (TextBlock *block : contact.findChildren<TextBlock *>()) {
                if (block->text() == u"Primary"_s)
                    label = block;
                else
                    number = block;
            }
            QVERIFY(label && number);
            QVERIFY(number->font().underline());
            QVERIFY(!label->font().underline());
            QVERIFY(label->palette().color(QPalette::WindowText)
                    != number->palette().color(QPalette::WindowText));
        }
    }

    void initialsStandInTheMiddle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("name and credentials") << u"Dana Whitfield, MD"_s << u"DW"_s;
        QTest::newRow("middle initial left out") << u"Ann M. Lee"_s << u"AL"_s;
        QTest::newRow("one word") << u"Zoë"_s << u"Z"_s;
        QTest::newRow("small letters") << u"élodie garçon"_s << u"ÉG"_s;
        QTest::newRow("capitals with descender-free shapes") << u"Harbor Imaging Center"_s << u"HC"_s;
    }

    // A photo that cannot load shows the initials, centred in the square both ways, on a coloured
    // ground: never an empty box.
    void initialsStandInTheMiddle()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        std::unique_ptr<ProfileImage> image(
            ProfileImage::network(QUrl(u"http://127.0.0.1:1/p.svg"_s), name, nullptr));
        QCOMPARE(image->initials(), initials);
        QVERIFY(image->hasFailed());
        QVERIFY(!image->isReady());
        for (int side : { 64, 180 }) {
            QImage square(side, side, QImage::Format_ARGB32);
            square.fill(Qt::transparent);
            QPainter painter(&square);
            image->paintCover(painter, QRectF(0, 0, side, side));
            painter.end();
            const QColor ground = Theme::color(Theme::initialsBackground);
            QCOMPARE(square.pixelColor(1, 1), ground);
            const QRect letters = drawnBounds(square, ground);
            QVERIFY(!letters.isEmpty());
            const QPointF centre = QRectF(letters).center();
            QVERIFY2(
                std::abs(centre.x() - side / 2.0) <= 1.5 && std::abs(centre.y() - side / 2.0) <= 1.5,
                qPrintable(u"%1 at %2, %3 in %4"_s.arg(initials).arg(centre.x()).arg(centre.y()).arg(side)));
        }
    }

    // The reference service's photos put their initials in the middle as Qt SVG draws them.
    void servicePhotosCentreTheirInitials()
    {
        const std::string svg = service::ProfilePhoto::svg("Dana Whitfield, MD", "P-1001");
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        QVERIFY(renderer.isValid());
        QImage square(256, 256, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        renderer.render(&painter);
        painter.end();
        const QColor ground = square.pixelColor(2, 2);
        const QRect letters = drawnBounds(square, ground);
        QVERIFY(!letters.isEmpty());
        const QPointF centre = QRectF(letters).center();
        // Within a few pixels of 256, whichever of the named fonts draws them.
        QVERIFY2(std::abs(centre.x() - 128) <= 6 && std::abs(centre.y() - 128) <= 6,
                 qPrintable(u"%1, %2"_s.arg(centre.x()).arg(centre.y())));
    }
};

QTEST_MAIN(tst_VisualStyle)
#include "tst_VisualStyle.moc"
