#pragma once

#include "core/json/Json.h"
#include "core/json/JsonDocument.h"
#include "core/json/JsonValue.h"

namespace vozurive::test {

// A JSON literal written out and parsed as the client parses a service answer, for the readers
// (`X::fromJson(test::parsed(literal))`). The readers' views point into it: made as a temporary, it
// lives to the end of the full expression that reads it.
class ParsedJson
{
public:
    explicit ParsedJson(const Json &literal);

    json::Value root() const { return m_document.root(); }
    const json::Document &document() const { return m_document; }
    operator json::Value() const { return root(); }
    operator const json::Document &() const { return m_document; }

private:
    json::Document m_document;
};

inline ParsedJson parsed(const Json &literal)
{
    return ParsedJson(literal);
}

} // namespace vozurive::test
