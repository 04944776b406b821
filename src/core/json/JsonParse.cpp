#include "core/json/JsonParse.h"

#include "core/json/JsonStringState.h"

#include <QString>

namespace vozurive::json {

using namespace Qt::StringLiterals;

int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    JsonStringState strings;
    for (const char c : text) {
        if (strings.inString(c))
            continue;
        switch (c) {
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

Document parseAnswer(QByteArray text, SourceLocation where)
{
    // The parser refuses text nested past maxDepth without building anything, and text it accepts
    // is not nested that deep: only refused text needs counting, to tell the depth error apart.
    Document document = Document::parse(std::move(text), maxDepth);
    if (!document.isJson()
        && nestingDepth(std::string_view(document.text().constData(), std::size_t(document.text().size())))
            > maxDepth)
        throw JsonReadError(u"the answer is nested deeper than "_s + QString::number(maxDepth) + u" levels"_s,
                            where);
    return document;
}

} // namespace vozurive::json
