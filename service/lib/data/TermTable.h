#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

using TermId = uint16_t;

// The kinds of named values that records list and searches filter by.
enum class TermKind : uint8_t {
    specialty,
    language,
    insurance,
    affiliation,
    ailment,
    service,
    locationType,
    appointmentType,
};
inline constexpr size_t termKindCount = 8;

// Name of a kind in the database, such as "location_type".
const char *termKindName(TermKind kind);
std::optional<TermKind> termKindFromName(std::string_view name);

// The distinct names of one kind, each with a small number; looked up exactly or folded (case and
// accents ignored).
class TermTable
{
public:
    TermId intern(const std::string &name);
    std::optional<TermId> findFolded(std::string_view text) const;
    const std::string &name(TermId id) const { return m_names[id]; }
    // The name as a JSON text (quoted and escaped), as answers write it.
    const std::string &json(TermId id) const { return m_json[id]; }
    size_t size() const { return m_names.size(); }

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_json;
    std::unordered_map<std::string, TermId> m_byName;
    std::unordered_map<std::string, TermId> m_byFolded;
};

} // namespace vozurive::service
