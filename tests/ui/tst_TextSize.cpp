#include "search_Fixture.h"
#include "support/LogCapture.h"
#include "ui/app/PageRequests.h"
#include "ui/cards/ResultCard.h"
#include "ui/detail/SearchDetail.h"
#include "ui/search/SearchMatches.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/style/Theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(tst_TextSize)
#include "tst_TextSize.moc"
