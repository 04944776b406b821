#pragma once

#include "core/json/JsonDocument.h"
#include "core/json/JsonReadError.h"
#include "core/log/SourceLocation.h"

#include <QByteArray>
#include <string_view>

namespace vozurive::json {

// The deepest nesting of objects and lists that an answer may have. Deeper text is refused before
// any value is built: converting and destroying nested values recurses once per level.
inline constexpr int maxDepth = 512;
// The largest answer read, in bytes: larger ones are refused as failed requests (no screen needs
// more). A saved record keeps its answer up to the same size, so whatever is shown can be saved.
inline constexpr qint64 maxAnswerBytes = 16 * 1024 * 1024;

// The deepest nesting of objects and lists in the text, counted outside strings. Counting stops as
// soon as it passes `limit`, so the result is at most limit + 1.
int nestingDepth(std::string_view text, int limit = maxDepth);

// Parses an answer's text. Text nested deeper than maxDepth throws JsonReadError; text that is not
// JSON gives a document that is not JSON (`isJson()` false).
Document parseAnswer(QByteArray text, SourceLocation where = SourceLocation::current());

} // namespace vozurive::json
