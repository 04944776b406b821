/*
 * Loads the NUCC taxonomy CSV into a hash map from code to names and answers lookups by code. The
 * header row is read first to turn the three wanted column names into positions; the rows after it
 * are streamed, and those with a well-formed code and a display name are kept. A file that cannot
 * serve as the table is refused as a whole, while a bad row is just skipped.
 */
#include "import/NppesTaxonomy.h"

#include "import/CsvReader.h"
#include "import/ImportReport.h"
#include "text/TextFolding.h"

#include <array>

namespace vozurive::service {
namespace {

// A published table has under a thousand codes; the bound keeps a wrong file from filling memory.
constexpr size_t maxEntries = 20000;

bool isTaxonomyCode(std::string_view code)
{
    if (code.size() != 10)
        return false;
    for (char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

} // namespace

NppesTaxonomy NppesTaxonomy::read(const std::string &path)
{
    CsvReader reader(path);
    CsvReader::Record record;
    const auto refused = [&](const std::string &why) {
        return ImportRefused(path + " is not the NUCC taxonomy table (" + why
                             + "); give the CSV of the NUCC Health Care Provider Taxonomy code set");
    };
    if (!reader.next(record))
        throw refused("it is empty");
    if (record.status != CsvReader::Record::Status::whole)
        throw refused("its first line cannot be read");
    // The position in this array is the index that field() takes below: 0 code, 1 classification,
    // 2 display name.
    const std::array<std::string_view, 3> wanted = { "Code", "Classification", "Display Name" };
    std::array<size_t, 3> column {};
    for (size_t w = 0; w < wanted.size(); ++w) {
        size_t found = record.fields.size();
        for (size_t i = 0; i < record.fields.size(); ++i) {
            std::string_view name = trimmed(record.fields[i]);
            // Without this, a file that starts with the mark would never match a first column
            // named Code.
            if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
                name.remove_prefix(3); // a byte order mark
            if (name == wanted[w])
                found = i;
        }
        if (found == record.fields.size())
            throw refused("no column \"" + std::string(wanted[w]) + "\"");
        column[w] = found;
    }
    NppesTaxonomy taxonomy;
    while (reader.next(record)) {
        if (record.status != CsvReader::Record::Status::whole)
            continue;
        // A row too short for a column reads as empty there: without a display name it is dropped,
        // without a classification it is kept.
        const auto field = [&](size_t w) {
            return column[w] < record.fields.size() ? trimmed(record.fields[column[w]]) : std::string_view();
        };
        const std::string_view code = field(0);
        const std::string_view name = field(2);
        if (!isTaxonomyCode(code) || name.empty() || !isCleanUtf8(name) || !isCleanUtf8(field(1)))
            continue;
        if (taxonomy.m_entries.size() >= maxEntries)
            throw refused("it has more than " + std::to_string(maxEntries) + " codes");
        // emplace leaves an existing key alone, so the first row of a repeated code wins.
        taxonomy.m_entries.emplace(std::string(code), Entry { std::string(name), std::string(field(1)) });
    }
    if (taxonomy.m_entries.empty())
        throw refused("it has no code with a display name");
    return taxonomy;
}

const NppesTaxonomy::Entry *NppesTaxonomy::find(std::string_view code) const
{
    const auto found = m_entries.find(std::string(code));
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace vozurive::service
