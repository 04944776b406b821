#include "core/json/JsonDocument.h"

#include "core/json/JsonStringState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>

namespace vozurive::json {

using namespace Qt::StringLiterals;

struct Document::Parser
{
    simdjson::dom::parser parser;
};

namespace {

// A parser kept per thread between answers, so that its buffers are not allocated anew for each;
// one that grew past this many bytes of text is freed instead.
constexpr std::size_t keptParserCapacity = 4 * 1024 * 1024;
thread_local std::unique_ptr<Document::Parser> spareParser;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a run of decimal digits, negated when `negative`, fits in a 64-bit integer (signed, or
// unsigned when not negative).
bool fitsIn64Bits(std::string_view digits, bool negative)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    return !negative || value <= std::uint64_t(1) << 63;
}

// The text with every integer that no 64-bit integer holds written as a double (".0" appended), as
// nlohmann reads such integers; none when there is none. The parser refuses them otherwise.
std::optional<std::string> withBigIntegersAsDoubles(std::string_view text)
{
    std::string rewritten;
    std::size_t copied = 0;
    JsonStringState strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (strings.inString(c) || (c != '-' && !isDigit(c)))
            continue;
        const bool negative = c == '-';
        const std::size_t digitsBegin = i + (negative ? 1 : 0);
        std::size_t digitsEnd = digitsBegin;
        while (digitsEnd < text.size() && isDigit(text[digitsEnd]))
            ++digitsEnd;
        std::size_t numberEnd = digitsEnd;
        while (numberEnd < text.size()
               && (isDigit(text[numberEnd]) || text[numberEnd] == '.' || text[numberEnd] == 'e'
                   || text[numberEnd] == 'E' || text[numberEnd] == '+' || text[numberEnd] == '-'))
            ++numberEnd;
        if (numberEnd == digitsEnd && digitsEnd > digitsBegin
            && !fitsIn64Bits(text.substr(digitsBegin, digitsEnd - digitsBegin), negative)) {
            rewritten.append(text.substr(copied, digitsEnd - copied));
            rewritten.append(".0");
            copied = digitsEnd;
        }
        i = numberEnd - 1;
    }
    if (copied == 0)
        return std::nullopt;
    rewritten.append(text.substr(copied));
    return rewritten;
}

} // namespace

Document::Document() = default;

Document::~Document()
{
    if (m_parser && !spareParser && m_parser->parser.capacity() <= keptParserCapacity)
        spareParser = std::move(m_parser);
}

Document::Document(Document &&other) noexcept
    : m_text(std::move(other.m_text))
    , m_parser(std::move(other.m_parser))
    , m_parsed(std::exchange(other.m_parsed, false))
    , m_error(std::exchange(other.m_error, 0))
{ }

Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other) {
        Document gone(std::move(*this));
        m_text = std::move(other.m_text);
        m_parser = std::move(other.m_parser);
        m_parsed = std::exchange(other.m_parsed, false);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

QString Document::whyNotJson() const
{
    if (m_parsed)
        return {};
    switch (simdjson::error_code(m_error)) {
    case simdjson::SUCCESS:
        // A document made without text, or whose parser could not be made ready.
        return u"nothing was parsed"_s;
    case simdjson::EMPTY:
        return u"it is empty"_s;
    case simdjson::UTF8_ERROR:
        return u"a text is not valid UTF-8"_s;
    default:
        return QString::fromUtf8(simdjson::error_message(simdjson::error_code(m_error)));
    }
}

Value Document::root() const
{
    if (!m_parsed)
        return Value();
    // The tape starts with a root word; the top value follows it.
    return Value(&m_parser->parser.doc, 1);
}

Document Document::parse(QByteArray text, int deepest)
{
    Document document;
    document.m_text = std::move(text);
    QByteArray &kept = document.m_text;
    // The parser reads a little past the end of the text; room for that is made when missing.
    if (kept.capacity() - kept.size() < qsizetype(simdjson::SIMDJSON_PADDING))
        kept.reserve(kept.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    document.m_parser = spareParser ? std::move(spareParser) : std::make_unique<Parser>();
    simdjson::dom::parser &parser = document.m_parser->parser;
    // The parser's limit counts one level more than nestingDepth does.
    const std::size_t depthLimit = std::size_t(deepest) + 1;
    if (parser.max_depth() != depthLimit) {
        const simdjson::error_code ready =
            parser.allocate(std::max(parser.capacity(), std::size_t(kept.size())), depthLimit);
        if (ready != simdjson::SUCCESS) {
            document.m_error = int(ready);
            return document;
        }
    }
    const std::string_view bytes(kept.constData(), std::size_t(kept.size()));
    simdjson::error_code error = parser.parse(bytes.data(), bytes.size(), false).error();
    if (error == simdjson::NUMBER_ERROR) {
        if (const std::optional<std::string> rewritten = withBigIntegersAsDoubles(bytes))
            error = parser.parse(*rewritten).error();
    }
    document.m_parsed = error == simdjson::SUCCESS;
    document.m_error = int(error);
    return document;
}

} // namespace vozurive::json
