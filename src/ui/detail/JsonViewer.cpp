/*
 * Shows a JSON value as coloured, indented, read-only text. The JsonViewer constructor stores the
 * value, styles the page and then lets a JsonWriter fill the document through a text cursor. The
 * writer keeps pointers and iterators into the stored value, so that value must not change while
 * it writes. All tokens and line breaks of the value go through two gates, token and newLine,
 * which count characters and lines and raise one shared flag that ends the walk.
 */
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

// Writes a JSON value into the document, one token at a time with its colour. It walks the value
// with its own stack rather than recursing, and stops once the text reaches its limits, so that
// neither a deep nor a huge answer can exhaust the stack or the memory.
class JsonWriter
{
public:
    explicit JsonWriter(QTextCursor &cursor)
        : m_cursor(cursor)
    { }

    // Each round either closes the innermost container or writes its next item. For {"a":[1]} the
    // brace is written and pushed, "a" follows on a line with 4 blanks, 1 on a line with 8, then
    // "]" after 4 blanks and "}" at the margin.
    void write(const Json &root)
    {
        // A root that is a plain value leaves the stack empty, so it is written here and the loop
        // never runs.
        if (!open(root))
            scalar(root);
        while (!m_stack.empty() && !m_full) {
            Frame &frame = m_stack.back();
            // The depth is taken before any push or pop. Items are indented by it, and the closing
            // bracket by one level less, which lines it up with the line that opened the
            // container.
            const int depth = int(m_stack.size());
            if (frame.next == frame.end) {
                const bool empty = frame.next == frame.container->cbegin();
                const bool isObject = frame.container->is_object();
                m_stack.pop_back();
                if (!empty)
                    newLine(depth - 1);
                token(isObject ? u"}"_s : u"]"_s, JsonViewer::Colors::bracket);
                continue;
            }
            if (frame.next != frame.container->cbegin())
                token(u","_s, JsonViewer::Colors::punctuation);
            // The iterator moves on before the item is opened. Opening may push onto the vector
            // and move its frames, after which the frame reference must not be used again in this
            // round.
            const Json::const_iterator item = frame.next++;
            newLine(depth);
            if (frame.container->is_object()) {
                token(dump(Json(item.key())), JsonViewer::Colors::key);
                token(u": "_s, JsonViewer::Colors::punctuation);
            }
            if (!open(*item))
                scalar(*item);
        }
        // The notice goes to the cursor directly, because token and newLine refuse everything once
        // the limit is reached.
        if (m_full) {
            m_cursor.insertBlock();
            m_cursor.insertText(u"… the rest of the answer is not shown"_s,
                                format(JsonViewer::Colors::punctuation));
        }
    }

private:
    struct Frame
    {
        const Json *container;
        Json::const_iterator next;
        Json::const_iterator end;
    };

    // Opens an object or list: writes its bracket and, unless it is empty, pushes it.
    bool open(const Json &json)
    {
        if (!json.is_object() && !json.is_array())
            return false;
        const bool isObject = json.is_object();
        token(isObject ? u"{"_s : u"["_s, JsonViewer::Colors::bracket);
        if (json.empty()) {
            token(isObject ? u"}"_s : u"]"_s, JsonViewer::Colors::bracket);
            return true;
        }
        m_stack.push_back(Frame { &json, json.cbegin(), json.cend() });
        return true;
    }

    // Strings, booleans and null have colours of their own; integers, unsigned and floating-point
    // numbers share the default branch.
    void scalar(const Json &json)
    {
        switch (json.type()) {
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

    // Gives the value as compact JSON on one line, with strings quoted and escaped. Object keys
    // come through here as well, so they are quoted and cut in the same way.
    QString dump(const Json &json)
    {
        // Text that is not valid UTF-8 is shown with replacement characters instead of failing.
        // A long string is cut: the view shows at most maxTokenLength characters of it.
        if (json.is_string()
            && json.get_ref<const std::string &>().size() > std::size_t(JsonViewer::maxTokenLength)) {
            const std::string &text = json.get_ref<const std::string &>();
            // The length is measured in UTF-8 bytes, so 1500 characters of two bytes each are
            // already cut. The cut can split a character, and the replace handler then turns the
            // remaining bytes into a replacement character.
            const Json head(text.substr(0, std::size_t(JsonViewer::maxTokenLength)));
            QString quoted =
                QString::fromStdString(head.dump(-1, ' ', false, Json::error_handler_t::replace));
            // The closing quote is taken off and put back behind the ellipsis, so the ellipsis
            // stands inside the quotes.
            quoted.chop(1);
            return quoted + u"…\""_s;
        }
        return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    // Breaks are counted before they are written: number 20000 still appears, and the next one
    // sets the flag instead. The blanks count as characters too, which also bounds deep nesting:
    // levels 1 to 1000 alone add 2,002,000 blanks, and the next token is then refused.
    void newLine(int depth)
    {
        if (++m_lines > JsonViewer::maxLines)
            m_full = true;
        if (m_full)
            return;
        m_cursor.insertBlock();
        const qsizetype blanks = qsizetype(depth) * JsonViewer::indent;
        m_characters += blanks;
        m_cursor.insertText(QString(blanks, u' '), format(JsonViewer::Colors::punctuation));
    }

    // A token that would pass the limit is dropped whole, never written in part.
    void token(const QString &text, QRgb color)
    {
        if (m_full)
            return;
        m_characters += text.size();
        if (m_characters > JsonViewer::maxCharacters) {
            m_full = true;
            return;
        }
        m_cursor.insertText(text, format(color));
    }

    static QTextCharFormat format(QRgb color)
    {
        QTextCharFormat result;
        result.setForeground(QColor::fromRgba(color));
        return result;
    }

    QTextCursor &m_cursor;
    std::vector<Frame> m_stack;
    qsizetype m_lines = 0;
    qsizetype m_characters = 0;
    bool m_full = false;
};

// The families are tried in order, and the style hint steers the fallback if none is installed.
// Fixed-width glyphs keep the indentation in straight columns.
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
    // A child widget does not paint its palette's window colour by itself; without this the page's
    // margins would not turn dark.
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
    viewPalette.setColor(QPalette::Text, QColor::fromRgba(Colors::text));
    m_view->setPalette(viewPalette);

    // The edit block joins the many small insertions into one change, so the document is not laid
    // out again for each token. The text is written from the member because the parameter has been
    // moved from.
    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    JsonWriter(cursor).write(m_responseData);
    cursor.endEditBlock();
    // Returns to the first line, so the page opens at the start of the answer.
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
