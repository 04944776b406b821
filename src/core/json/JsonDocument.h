#pragma once

#include "core/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace vozurive::json {

// One parsed answer: its text as it arrived and the values parsed from it, which Value views point
// into. Parsed by parseAnswer (core/json/JsonParse.h). Movable, also to another thread; the views
// stay valid across a move and die with the document.
class Document
{
public:
    // A document of text that is not JSON.
    Document();
    ~Document();
    Document(Document &&other) noexcept;
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // False for text that is not JSON.
    bool isJson() const { return m_parsed; }
    // Why the text is not JSON, for the log ("a text is not valid UTF-8"); empty for JSON.
    QString whyNotJson() const;
    // The top value; for text that is not JSON, a value of type unreadable.
    Value root() const;
    // The text as it arrived.
    const QByteArray &text() const { return m_text; }

    // Parses the text; text nested deeper than `deepest` levels of objects and lists counts as not
    // JSON. parseAnswer tells that case apart.
    static Document parse(QByteArray text, int deepest);

    // The parser that holds the parsed values (defined where it is used).
    struct Parser;

private:
    QByteArray m_text;
    std::unique_ptr<Parser> m_parser;
    bool m_parsed = false;
    // The parser's error code (simdjson::error_code) for text that is not JSON.
    int m_error = 0;
};

} // namespace vozurive::json
