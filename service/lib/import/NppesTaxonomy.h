#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vozurive::service {

// The NUCC Health Care Provider Taxonomy code set, as published in CSV (columns found by their
// headers: Code, Grouping, Classification, Specialization, Definition, Notes, Display Name,
// Section): the names that NPPES taxonomy codes stand for.
class NppesTaxonomy
{
public:
    struct Entry
    {
        std::string displayName; // "Cardiovascular Disease Physician"
        std::string classification; // "Internal Medicine"
    };

    // Throws ImportRefused when the file is not such a table, std::runtime_error when it cannot be
    // read.
    static NppesTaxonomy read(const std::string &path);

    const Entry *find(std::string_view code) const;
    size_t size() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace vozurive::service
