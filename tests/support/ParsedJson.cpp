/*
 * Dumps the literal to text and parses that into a document the object owns.
 */
#include "support/ParsedJson.h"

#include "core/json/JsonParse.h"

namespace vozurive::test {

ParsedJson::ParsedJson(const Json &literal)
    : m_document(json::parseAnswer(QByteArray::fromStdString(literal.dump())))
{ }

} // namespace vozurive::test
