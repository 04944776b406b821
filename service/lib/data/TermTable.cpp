/*
 * Keeps the names of one kind as small numbers. intern() gives a new name the next position in the
 * parallel name and JSON lists, so an id indexes both, and enters it in the exact and folded maps.
 */
#include "data/TermTable.h"

#include "text/JsonWriter.h"
#include "text/TextFolding.h"

#include <limits>
#include <stdexcept>

namespace vozurive::service {
namespace {

constexpr const char *kindNames[termKindCount] = {
    "specialty", "language", "insurance",     "affiliation",
    "ailment",   "service",  "location_type", "appointment_type",
};

} // namespace

const char *termKindName(TermKind kind)
{
    // The table must list its names in the order of TermKind.
    return kindNames[size_t(kind)];
}

std::optional<TermKind> termKindFromName(std::string_view name)
{
    for (size_t i = 0; i < termKindCount; ++i) {
        if (name == kindNames[i])
            return TermKind(i);
    }
    return std::nullopt;
}

TermId TermTable::intern(const std::string &name)
{
    if (const auto found = m_byName.find(name); found != m_byName.end())
        return found->second;
    // Ids stop at 65534, so a table holds at most 65535 names.
    if (m_names.size() >= std::numeric_limits<TermId>::max())
        throw std::runtime_error("too many distinct names of one kind");
    const auto id = TermId(m_names.size());
    m_names.push_back(name);
    JsonWriter json;
    json.value(name);
    m_json.push_back(json.take());
    m_byName.emplace(name, id);
    // emplace() keeps an existing entry: of names that fold alike, the first interned is found.
    m_byFolded.emplace(foldText(name), id);
    return id;
}

std::optional<TermId> TermTable::findFolded(std::string_view text) const
{
    const auto found = m_byFolded.find(foldText(trimmed(text)));
    if (found == m_byFolded.end())
        return std::nullopt;
    return found->second;
}

} // namespace vozurive::service
