#include "DetailTestSupport.h"
#include "search_Fixture.h"
#include "support/LogCapture.h"
#include "ui/app/PageRequests.h"
#include "ui/cards/ResultCard.h"
#include "ui/detail/AppointmentsPage.h"
#include "ui/detail/SearchDetail.h"
#include "ui/detail/SearchDetailState.h"
#include "ui/search/SearchMatches.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/style/Theme.h"
#include "ui/widgets/SquareAvatar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vozurive;
using namespace vozurive::test;

namespace {

const PackageInfo demoPackage { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };

// A window over a scripted service, with its choices kept in a file of its own.
struct Window
{
    ScriptedHttpServer server;
    QNetworkAccessManager http;
    QTemporaryDir folder;
    Settings file { folder.filePath(u"vozurive.conf"_s) };
    std::unique_ptr<MyApp> window;

    Window()
    {
        server.on("/api/v1/vozurive/doctors/options", jsonAnswer(optionsJson(true)));
        server.on("/api/v1/vozurive/locations/options", jsonAnswer(optionsJson(false)));
        server.on(doctorsPath, jsonAnswer(searchAnswer(true, 3)));
        server.on(typeaheadPath, jsonAnswer(Json { { "typeahead_results", Json::array() } }));
        server.on("/api/v1/vozurive/detail", jsonAnswer(fixtureJson(u"records/doctor-detail.json"_s)));
        const Json slot = { { "start", "2030-05-06T09:30:00-07:00" },
                            { "end", "2030-05-06T10:00:00-07:00" },
                            { "location_id", "L-1" },
                            { "location_name", "Harbor Medical Plaza" },
                            { "booking_phone", "5625550100" } };
        server.on("/api/v1/vozurive/slots",
                  jsonAnswer(Json { { "ID", "D-1" },
                                    { "id_type", "doctor" },
                                    { "days", 14 },
                                    { "slots", Json::array({ slot, slot }) },
                                    { "more", false } }));
        waitUntilListening(server, http);
        StoredSettings stored;
        stored.serviceUrl = server.baseUrl();
        file.write(stored);
    }

    MyApp &open()
    {
        window = std::make_unique<MyApp>(demoPackage, file, std::nullopt);
        window->resize(1000, 900);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("The window was not shown");
        window->activateWindow();
        return *window;
    }
};

// The first visible text under `root` that is cut (lower than its text needs, or reaching out of
// `root`) or that overlaps another; empty when every text is whole.
QString firstClippedText(QWidget *root)
{
    QList<QPair<QWidget *, QRect>> texts;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty())
            continue;
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
        const QRect area(label->mapTo(root, QPoint()), label->size());
        if (label->height() < needed || !root->rect().contains(area))
            return label->text() + u": "_s + QString::number(label->height()) + u" px high in "_s
                + QString::number(root->height()) + u", needs "_s + QString::number(needed);
        texts.append({ label, area });
    }
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(root) && !button->text().isEmpty()
            && button->height() < button->fontMetrics().height())
            return button->text() + u" is lower than its text"_s;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const bool nested =
                texts[i].first->isAncestorOf(texts[j].first) || texts[j].first->isAncestorOf(texts[i].first);
            if (!nested && texts[i].second.intersects(texts[j].second))
                return qobject_cast<QLabel *>(texts[i].first)->text() + u" overlaps "_s
                    + qobject_cast<QLabel *>(texts[j].first)->text();
        }
    }
    return {};
}

// The first visible text under `root` that is cut short: a label or button narrower than its
// text, or a tab narrower than its label; empty when every text has its width.
QString firstNarrowText(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && !label->wordWrap() && label->textFormat() == Qt::PlainText
            && label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            return label->text() + u": "_s + QString::number(label->contentsRect().width()) + u" px wide"_s;
    }
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const int needed = button->fontMetrics().horizontalAdvance(button->text())
            + (button->icon().isNull() ? 0 : button->iconSize().width());
        if (button->isVisibleTo(root) && needed > button->width())
            return button->text() + u": "_s + QString::number(button->width()) + u" px wide, needs "_s
                + QString::number(needed);
    }
    for (QTabBar *tabs : root->findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *content = tabs->tabButton(i, QTabBar::LeftSide);
            if (content && tabs->tabRect(i).width() < content->sizeHint().width())
                return tabs->accessibleTabName(i) + u" is narrower than its label"_s;
        }
    }
    return {};
}

// The page the navigator shows, once it is a `Page` and on screen.
template<typename Page> Page *shownPage(MyApp &window)
{
    if (!QTest::qWaitFor([&] {
            auto *page = qobject_cast<Page *>(window.navigator()->top());
            return page && page->isVisible();
        }))
        return nullptr;
    return qobject_cast<Page *>(window.navigator()->top());
}

// Ctrl+Plus up to 200 %, in the open window.
void zoomToLargest(MyApp &window)
{
    while (window.settings()->textSize() < 200)
        QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Plus));
}

void openDetail(MyApp &window)
{
    window.context().pages->requestDetail(DetailRequest { RecordKind::doctor, u"D-1"_s, u"Dr. One"_s,
                                                          u"Loading"_s, u"Doctors"_s, detailOptions() });
}

// The heights the detail page measured and the widths its app bar gave its texts.
QMap<QString, int> detailLayout(SearchDetail *page)
{
    QMap<QString, int> layout;
    BodyHeightsCalculator &heights = page->state()->bodyHeights();
    for (const QString &name : { u"nameHeading"_s, u"body.headingInfo"_s, u"body.headingInfo.avatar"_s,
                                 u"body.doctor.scheduling"_s })
        layout.insert(name, heights.keptHeight(name));
    layout.insert(u"title width"_s, page->appBarTitle()->width());
    layout.insert(u"return link width"_s, page->returnLink()->width());
    return layout;
}

qreal bodyPixels()
{
    return Theme::pixelSize(QApplication::font());
}

} // namespace

class tst_TextSize : public QObject
{
    Q_OBJECT

private slots:
    // 100 % is the desktop's font; Qt's own fallback, a font without size or one out of reason
    // leave the screens' 14 px or the nearest bound.
    void desktopFontSetsTheStartingSize_data()
    {
        QTest::addColumn<QFont>("desktopFont");
        QTest::addColumn<qreal>("factor");
        const auto font = [](const QString &family, qreal points) {
            QFont result(family);
            result.setPointSizeF(points);
            return result;
        };
        QFont pixels(u"Cantarell"_s);
        pixels.setPixelSize(21);
        QTest::newRow("GNOME, 11 pt") << font(u"Cantarell"_s, 11) << 11 * 96.0 / 72 / 14;
        QTest::newRow("10.5 pt, the described 14 px") << font(u"Noto Sans"_s, 10.5) << 1.0;
        QTest::newRow("set in pixels") << pixels << 1.5;
        QTest::newRow("Qt's fallback") << font(u"Sans Serif"_s, 9) << 1.0;
        QTest::newRow("the same size named") << font(u"DejaVu Sans"_s, 9) << 12.0 / 14;
        QTest::newRow("huge") << font(u"Cantarell"_s, 72) << 2.0;
        QTest::newRow("tiny") << font(u"Cantarell"_s, 2) << 0.7;
    }
    void desktopFontSetsTheStartingSize()
    {
        QFETCH(QFont, desktopFont);
        QFETCH(qreal, factor);
        QVERIFY(qAbs(Theme::desktopTextFactor(desktopFont) - factor) < 1e-9);
    }

    // Each key moves the size of every text one step, and the size is kept for the next run.
    void keysScaleEveryText_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("percent");
        QTest::newRow("Ctrl+Plus") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << 110;
        QTest::newRow("Ctrl+=") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << 110;
        QTest::newRow("keypad plus") << QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)
                                     << 110;
        QTest::newRow("Ctrl+Minus") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << 90;
        QTest::newRow("keypad minus")
            << QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus) << 90;
        QTest::newRow("Ctrl+0") << QKeySequence(Qt::CTRL | Qt::Key_0) << 100;
    }

    void keysScaleEveryText()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, percent);
        Window fixture;
        LogCapture log;
        MyApp &window = fixture.open();
        QTRY_VERIFY(window.home()->isReady());
        QLabel *origin = window.home()->originLine();
        const qreal originBefore = Theme::pixelSize(origin->font());
        const qreal bodyBefore = bodyPixels();
        QCOMPARE(bodyBefore, Theme::bodyMediumSize);

        // Typed in the search field, where the focus is.
        QLineEdit *field = window.home()->currentPanel()->typeahead()->lineEdit();
        QTRY_VERIFY(field->hasFocus());
        QTest::keySequence(field, key);
        QCOMPARE(window.settings()->textSize(), percent);
        QCOMPARE(bodyPixels(), bodyBefore * percent / 100);
        QCOMPARE(Theme::pixelSize(origin->font()), originBefore * percent / 100);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(fixture.file.read().textSize, percent);

        // Back to 100 %, the sizes are as they were.
        window.settings()->resetTextSize();
        QCOMPARE(bodyPixels(), bodyBefore);
        QCOMPARE(Theme::pixelSize(origin->font()), originBefore);
    }

    // At 200 % the texts of a card, the app bars and a detail page are whole and apart, and the
    // size holds for the next run.
    void largestSizeClipsNothing()
    {
        Window fixture;
        LogCapture log;
        {
            MyApp &window = fixture.open();
            QTRY_VERIFY(window.home()->isReady());
            for (int step = 0; step < 8; ++step)
                QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Plus));
            QCOMPARE(window.settings()->textSize(), 200);
            window.close();
        }
        MyApp &window = fixture.open();
        QCOMPARE(window.settings()->textSize(), 200);
        QTRY_VERIFY(window.home()->isReady());
        QCOMPARE(bodyPixels(), 2 * Theme::bodyMediumSize);
        const QString none;
        QCOMPARE(firstClippedText(window.home()->findChild<QWidget *>(u"appBar"_s)), none);

        VozuriveWidget *doctors = window.home()->panel(0);
        QTest::keyClicks(doctors->typeahead()->lineEdit(), u"heart"_s);
        QTest::keyClick(doctors->typeahead()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!doctors->findChildren<ResultCard *>().isEmpty());
        ResultCard *card = doctors->findChildren<ResultCard *>().first();
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(firstClippedText(card), none);

        window.context().pages->requestDetail(DetailRequest { RecordKind::doctor, u"D-1"_s, u"Dr. One"_s,
                                                              u"Loading"_s, u"Doctors"_s, nullptr });
        // The loading page is replaced by the detail once the answer is there.
        QTRY_VERIFY(qobject_cast<SearchDetail *>(window.navigator()->top()));
        auto *page = qobject_cast<SearchDetail *>(window.navigator()->top());
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(firstClippedText(page->appBarTitle()->parentWidget()), none);
        // Every text of the page's body is whole in the column it stands in.
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->isVisibleTo(page) && !label->text().isEmpty())
                QCOMPARE(firstClippedText(label->parentWidget()), none);
        }
        window.settings()->resetTextSize();
    }

    // A page shown at 100 % and then zoomed to 200 % in the open window has every text whole, as
    // wide as it needs and apart from the others.
    void liveZoomClipsNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("home with its tabs") << u"home"_s;
        QTest::newRow("a result card") << u"card"_s;
        QTest::newRow("the detail page") << u"detail"_s;
        QTest::newRow("the appointments page") << u"appointments"_s;
    }
    void liveZoomClipsNothing()
    {
        QFETCH(QString, page);
        Window fixture;
        LogCapture log;
        MyApp &window = fixture.open();
        window.resize(1600, 1000);
        QTRY_VERIFY(window.home()->isReady());
        QWidget *root = nullptr;
        SearchDetail *detail = nullptr;
        if (page == u"home"_s) {
            root = window.home()->findChild<QWidget *>(u"appBar"_s);
        } else if (page == u"card"_s) {
            VozuriveWidget *doctors = window.home()->panel(0);
            QTest::keyClicks(doctors->typeahead()->lineEdit(), u"heart"_s);
            QTest::keyClick(doctors->typeahead()->lineEdit(), Qt::Key_Return);
            QTRY_VERIFY(!doctors->findChildren<ResultCard *>().isEmpty());
            root = doctors->findChildren<ResultCard *>().first();
            QTRY_VERIFY(root->isVisible());
        } else if (page == u"detail"_s) {
            openDetail(window);
            detail = shownPage<SearchDetail>(window);
            QVERIFY(detail);
            QTRY_VERIFY(detail->displayRoot());
            QVERIFY(!detail->buildFailed());
            root = detail;
        } else {
            window.context().pages->requestAppointments(
                AppointmentsRequest { RecordKind::doctor, u"D-1"_s, u"Dr. One"_s, u"5625550100"_s });
            auto *appointments = shownPage<AppointmentsPage>(window);
            QVERIFY(appointments);
            QTRY_COMPARE(appointments->slotButtons().size(), 2);
            root = appointments;
        }
        const QString none;
        QCOMPARE(firstNarrowText(root), none);

        const auto rebuilt =
            detail ? std::make_unique<QSignalSpy>(detail, &SearchDetail::displayPassShown) : nullptr;
        zoomToLargest(window);
        QCOMPARE(bodyPixels(), 2 * Theme::bodyMediumSize);
        if (detail)
            QTRY_VERIFY(!rebuilt->isEmpty() && !detail->measuringHost());
        // The queued layouts of the new sizes are done.
        QTest::qWait(50);
        // The body of the detail scrolls: its texts are whole in the column they stand in.
        if (!detail)
            QCOMPARE(firstClippedText(root), none);
        QCOMPARE(firstNarrowText(root), none);
        if (detail) {
            for (QLabel *label : detail->findChildren<QLabel *>()) {
                if (label->isVisibleTo(detail) && !label->text().isEmpty())
                    QCOMPARE(firstClippedText(label->parentWidget()), none);
            }
        }
        window.settings()->resetTextSize();
    }

    // The detail page zoomed while it is open is laid out as one opened at 200 %.
    void liveZoomedDetailIsLaidOutAsOneOpenedLarge()
    {
        Window fixture;
        LogCapture log;
        MyApp &window = fixture.open();
        window.resize(1600, 1000);
        QTRY_VERIFY(window.home()->isReady());
        openDetail(window);
        SearchDetail *live = shownPage<SearchDetail>(window);
        QVERIFY(live);
        QTRY_VERIFY(live->displayRoot());
        QVERIFY(!live->buildFailed());
        live->setFocus();
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(live->isAncestorOf(focused));
        QSignalSpy rebuilt(live, &SearchDetail::displayPassShown);
        zoomToLargest(window);
        QTRY_VERIFY(!rebuilt.isEmpty() && !live->measuringHost());
        QTest::qWait(50);
        const QMap<QString, int> liveLayout = detailLayout(live);
        // The focus stays on the same control of the rebuilt page.
        QVERIFY(live->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->metaObject()->className(), focused->metaObject()->className());
        // Gone before the next one opens: a new page may be made at the old one's address.
        const QPointer<SearchDetail> closing(live);
        live->requestBack();
        QTRY_VERIFY(!closing);

        openDetail(window);
        SearchDetail *started = shownPage<SearchDetail>(window);
        QVERIFY(started);
        QTRY_VERIFY(started->displayRoot() && !started->measuringHost());
        QTest::qWait(50);
        QCOMPARE(liveLayout, detailLayout(started));
        // The photo keeps its size, so the rating and distance under it stay in view.
        const QList<SquareAvatar *> photos = started->findChildren<SquareAvatar *>();
        QVERIFY(!photos.isEmpty());
        for (const SquareAvatar *photo : photos)
            QCOMPARE(photo->size(), photo->sizeHint());
        window.settings()->resetTextSize();
    }
};

QTEST_MAIN(tst_TextSize)
#include "tst_TextSize.moc"
