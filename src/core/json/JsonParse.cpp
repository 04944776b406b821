#include "core/json/JsonParse.h"

#include <QString>

namespace vozurive::json {

using namespace Qt::StringLiterals;

int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

Json parseAnswer(std::string_view text, SourceLocation where)
{
    if (nestingDepth(text) > maxDepth)
        throw JsonReadError(u"the answer is nested deeper than "_s + QString::number(maxDepth) + u" levels"_s,
                            where);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace vozurive::json
