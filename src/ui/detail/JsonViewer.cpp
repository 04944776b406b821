#include "ui/detail/JsonViewer.h"

#include "ui/style/Theme.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/TextBlock.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Writes a JSON value into the document, one token at a time with its colour.
class JsonWriter
{
public:
    explicit JsonWriter(QTextCursor &cursor)
        : m_cursor(cursor)
    { }

    void value(const Json &json, int depth)
    {
        switch (json.type()) {
        case Json::value_t::object:
            object(json, depth);
            break;
        case Json::value_t::array:
            array(json, depth);
            break;
        case Json::value_t::string:
            token(dump(json), JsonViewer::Colors::string);
            break;
        case Json::value_t::boolean:
            token(dump(json), JsonViewer::Colors::boolean);
            break;
        case Json::value_t::null:
            token(u"null"_s, JsonViewer::Colors::null);
            break;
        default:
            token(dump(json), JsonViewer::Colors::number);
            break;
        }
    }

private:
    void object(const Json &json, int depth)
    {
        token(u"{"_s, JsonViewer::Colors::bracket);
        if (json.empty()) {
            token(u"}"_s, JsonViewer::Colors::bracket);
            return;
        }
        bool first = true;
        for (const auto &[key, item] : json.items()) {
            if (!first)
                token(u","_s, JsonViewer::Colors::punctuation);
            first = false;
            newLine(depth + 1);
            token(dump(Json(key)), JsonViewer::Colors::key);
            token(u": "_s, JsonViewer::Colors::punctuation);
            value(item, depth + 1);
        }
        newLine(depth);
        token(u"}"_s, JsonViewer::Colors::bracket);
    }

    void array(const Json &json, int depth)
    {
        token(u"["_s, JsonViewer::Colors::bracket);
        if (json.empty()) {
            token(u"]"_s, JsonViewer::Colors::bracket);
            return;
        }
        bool first = true;
        for (const Json &item : json) {
            if (!first)
                token(u","_s, JsonViewer::Colors::punctuation);
            first = false;
            newLine(depth + 1);
            value(item, depth + 1);
        }
        newLine(depth);
        token(u"]"_s, JsonViewer::Colors::bracket);
    }

    static QString dump(const Json &json)
    {
        // Text that is not valid UTF-8 is shown with replacement characters instead of failing.
        return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    void newLine(int depth)
    {
        m_cursor.insertBlock();
        m_cursor.insertText(QString(depth * JsonViewer::indent, u' '),
                            format(JsonViewer::Colors::punctuation));
    }

    void token(const QString &text, QRgb color) { m_cursor.insertText(text, format(color)); }

    static QTextCharFormat format(QRgb color)
    {
        QTextCharFormat result;
        result.setForeground(QColor::fromRgba(color));
        return result;
    }

    QTextCursor &m_cursor;
};

QFont monospaced()
{
    QFont font(
        QStringList { u"Menlo"_s, u"Monaco"_s, u"Courier New"_s, u"DejaVu Sans Mono"_s, u"monospace"_s });
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setWeight(QFont::Medium);
    Theme::setPixelSize(font, 12);
    return font;
}

} // namespace

JsonViewer::JsonViewer(Json responseData, const QString &windowTitle, QWidget *parent)
    : QWidget(parent)
    , m_responseData(std::move(responseData))
    , m_appBar(new PageAppBar(windowTitle, this))
    , m_view(new QPlainTextEdit(this))
{
    const QColor background = QColor::fromRgba(Colors::background);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, background);
    setPalette(pagePalette);
    setAutoFillBackground(true);

    m_appBar->titleText()->setFont(Theme::font(14, QFont::Bold));

    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFont(monospaced());
    m_view->setAccessibleName(windowTitle);
    QPalette viewPalette = m_view->palette();
    viewPalette.setColor(QPalette::Base, background);
    viewPalette.setColor(QPalette::Text, Qt::white);
    m_view->setPalette(viewPalette);

    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    JsonWriter(cursor).value(m_responseData, 0);
    cursor.endEditBlock();
    m_view->moveCursor(QTextCursor::Start);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(m_view);
    page->addLayout(body, 1);
}

QString JsonViewer::windowTitleText() const
{
    return m_appBar->title();
}

} // namespace vozurive
