/*
 * Checks how JsonViewer turns a JSON value into read-only text: layout, colours, broken UTF-8 and
 * limits for very large answers. Most tests build a viewer directly and read its text document
 * straight after construction, so the text must be complete by then. The last test takes the whole
 * route instead: a raw answer request goes through PageRouter, which puts the viewer on the
 * Navigator, and the back button takes it off again.
 */
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/detail/JsonViewer.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/widgets/PageAppBar.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Every run of text in the document with its colour, "text@#rrggbb", leading indentation left out.
QStringList coloredTokens(const QTextDocument *document)
{
    // A block is one line and a fragment is a run of characters with one format. The line "name":
    // "Ann", therefore gives four entries: key, colon, string and comma. Neighbours with the same
    // format would merge into one entry. Trimming also removes the space after a colon, and a run
    // of spaces alone is dropped.
    QStringList tokens;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text().trimmed();
            if (!text.isEmpty())
                tokens.append(text + u'@' + fragment.charFormat().foreground().color().name());
        }
    }
    return tokens;
}

} // namespace

class tst_JsonViewer : public QObject
{
    Q_OBJECT

private slots:
    void laysOutNestedWithAnIndentOfFour()
    {
        // The keys are not in alphabetical order, so the expected text also proves that they keep
        // the order of the input. The empty object stays on one line as {} instead of being opened
        // over two.
        const Json data = Json::parse(
            R"({"id":"p1","rating":{"average":4.5,"count":12},"tags":["a",true,null],"empty":{}})");
        JsonViewer viewer(data, u"Search Detail Response"_s);
        const QString expected = u"{\n"
                                 "    \"id\": \"p1\",\n"
                                 "    \"rating\": {\n"
                                 "        \"average\": 4.5,\n"
                                 "        \"count\": 12\n"
                                 "    },\n"
                                 "    \"tags\": [\n"
                                 "        \"a\",\n"
                                 "        true,\n"
                                 "        null\n"
                                 "    ],\n"
                                 "    \"empty\": {}\n"
                                 "}"_s;
        QCOMPARE(viewer.view()->toPlainText(), expected);
        QCOMPARE(viewer.windowTitleText(), u"Search Detail Response"_s);
        QVERIFY(viewer.view()->isReadOnly());
    }

    void colorsEachKindOfToken()
    {
        // Holds one value of each kind. 2.0 has to keep its decimal part when shown, and the
        // brackets of the list get the same colour as the braces.
        JsonViewer viewer(Json::parse(R"({"name":"Ann","n":2.0,"ok":false,"x":null,"l":[1]})"), u"T"_s);
        // name() leaves out alpha and gives #rrggbb, the form that coloredTokens() appends, so the
        // two lists compare as plain strings.
        auto color = [](QRgb rgb) { return QColor::fromRgba(rgb).name(); };
        const QStringList tokens = coloredTokens(viewer.view()->document());
        const QStringList expected {
            u"{@"_s + color(JsonViewer::Colors::bracket),
            u"\"name\"@"_s + color(JsonViewer::Colors::key),
            u":@"_s + color(JsonViewer::Colors::punctuation),
            u"\"Ann\"@"_s + color(JsonViewer::Colors::string),
            u",@"_s + color(JsonViewer::Colors::punctuation),
            u"\"n\"@"_s + color(JsonViewer::Colors::key),
            u":@"_s + color(JsonViewer::Colors::punctuation),
            u"2.0@"_s + color(JsonViewer::Colors::number),
            u",@"_s + color(JsonViewer::Colors::punctuation),
            u"\"ok\"@"_s + color(JsonViewer::Colors::key),
            u":@"_s + color(JsonViewer::Colors::punctuation),
            u"false@"_s + color(JsonViewer::Colors::boolean),
            u",@"_s + color(JsonViewer::Colors::punctuation),
            u"\"x\"@"_s + color(JsonViewer::Colors::key),
            u":@"_s + color(JsonViewer::Colors::punctuation),
            u"null@"_s + color(JsonViewer::Colors::null),
            u",@"_s + color(JsonViewer::Colors::punctuation),
            u"\"l\"@"_s + color(JsonViewer::Colors::key),
            u":@"_s + color(JsonViewer::Colors::punctuation),
            u"[@"_s + color(JsonViewer::Colors::bracket),
            u"1@"_s + color(JsonViewer::Colors::number),
            u"]@"_s + color(JsonViewer::Colors::bracket),
            u"}@"_s + color(JsonViewer::Colors::bracket),
        };
        QCOMPARE(tokens, expected);
        // Base is the palette role that a text edit paints behind its text.
        QCOMPARE(viewer.view()->palette().color(QPalette::Base), QColor(0x1E, 0x1E, 0x1E));
    }

    void textThatIsNotUtf8IsShownNotFatal()
    {
        Json data = Json::object();
        // The byte E9 opens a three-byte sequence in UTF-8, but the string ends there. The viewer
        // has to show one replacement character in its place and keep the readable "caf".
        data["bad"] = std::string("caf\xE9");
        JsonViewer viewer(data, u"T"_s);
        QVERIFY(viewer.view()->toPlainText().contains(u"\"caf\uFFFD\""_s));
    }

    // Answers no person reads whole: the view stops at its limits with a last line saying so, and
    // its text stays bounded however deep or long the answer is.
    void boundsDeepAndHugeAnswers_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Nested arrays, each the only element of the one around it, so the depth grows without
        // any width. Code that recursed once per level would need 20,000 stack frames here.
        const int deep = 20000;
        QTest::newRow("20,000 levels deep")
            << QByteArray("{\"a\":") + QByteArray(deep, '[') + QByteArray(deep, ']') + "}";
        QByteArray wide = "{\"matches\":[";
        // The comma goes before every element but the first, which keeps the text valid JSON. Each
        // element takes a line of its own in the view.
        for (int i = 0; i < 100000; ++i)
            wide += i ? ",1" : "1";
        wide += "]}";
        QTest::newRow("100,000 lines") << wide;
        // Few lines but one enormous token, so the limit on lines does not help and the token
        // itself must be cut.
        QTest::newRow("one huge string") << "{\"bio\":\"" + QByteArray(3000000, 'x') + "\"}";
    }

    void boundsDeepAndHugeAnswers()
    {
        QFETCH(QByteArray, text);
        JsonViewer viewer(Json::parse(text.constData()), u"T"_s);
        const QTextDocument *document = viewer.view()->document();
        // The two extra lines leave room for what is added once the limit is reached, such as the
        // closing note.
        QVERIFY(document->blockCount() <= JsonViewer::maxLines + 2);
        // characterCount() also counts one separator per block, hence maxLines in the sum. The 100
        // leaves room for the note.
        QVERIFY(document->characterCount() <= JsonViewer::maxCharacters + JsonViewer::maxLines + 100);
        const QString shown = viewer.view()->toPlainText();
        QVERIFY(shown.startsWith(u"{\n    \""_s));
        // The single string takes three lines: the opening brace, the "bio" line and the closing
        // brace. More blocks than that mean one of the other two rows, which must end with the
        // note.
        if (document->blockCount() > 3) {
            QCOMPARE(document->lastBlock().text(), u"… the rest of the answer is not shown"_s);
        } else {
            // A string past the token limit is cut inside its quotes.
            QVERIFY(shown.contains(u"xxx…\""_s));
            // Around the kept part of the string stand 18 characters: brace and line break (2),
            // indent (4), "bio" with quotes (5), colon and space (2), two quotes and the ellipsis
            // (3), line break and brace (2). That stays under the 20 allowed.
            QVERIFY(shown.size() < JsonViewer::maxTokenLength + 20);
        }
    }

    void backReturnsToTheScreenBelowUnchanged()
    {
        // The router is given pointers to the navigator and the requests, so it is declared after
        // them and destroyed before them.
        Navigator navigator;
        PageRequests pages;
        const AppContext context;
        PageRouter router(&navigator, &pages, context);
        auto *home = new QWidget;
        home->setObjectName(u"home"_s);
        navigator.push(home);
        pages.requestRawAnswer(Json::object(), u"Search doctors response"_s);
        // The top page is read without waiting, so the request must be handled within the call.
        // The cast gives null if home is still on top.
        QPointer<JsonViewer> viewer = qobject_cast<JsonViewer *>(navigator.top());
        QVERIFY(viewer);
        viewer->appBar()->backButton()->click();
        // The screen below is back as soon as the click returns, but the viewer may be deleted
        // later by the event loop. The QPointer turns null when that has happened.
        QCOMPARE(navigator.top(), home);
        QTRY_VERIFY(viewer.isNull());
    }
};

QTEST_MAIN(tst_JsonViewer)
#include "tst_JsonViewer.moc"
