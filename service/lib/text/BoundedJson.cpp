/*
 * Parses JSON in two passes over the text: a single scan counts open brackets and gives up past
 * the limit, and what passes goes to the nlohmann parser with exceptions off, so malformed text
 * comes back as a discarded value and not as a throw.
 */
#include "text/BoundedJson.h"

namespace vozurive::service {
namespace {

// Whether the brackets of a JSON text nest deeper than the limit; strings are skipped.
bool nestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the escaped character too, so the quote in \" does not end the
                // string.
                if (text[i] == '\\')
                    ++i;
            }
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<nlohmann::json> parseBoundedJson(std::string_view text, int maxDepth, std::string &error)
{
    if (nestsDeeperThan(text, maxDepth)) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    return document;
}

} // namespace vozurive::service
