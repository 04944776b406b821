/*
 * Keeps the tallies of an import and prints them at its end. The counting methods find or create a
 * kind's entry through entry(), and write() walks the sorted maps, so the report's order depends
 * on names and not on the input's order. Counts go on without limit while examples and bad lines
 * stop at examplesKept, which bounds the memory a very bad input can take.
 */
#include "import/ImportReport.h"

namespace vozurive::service {

size_t ImportReport::Kind::skipped() const
{
    // Summed from the reasons on demand, so there is no second total to keep in step.
    size_t total = 0;
    for (const auto &[reason, skip] : skips)
        total += skip.count;
    return total;
}

ImportReport::Kind &ImportReport::entry(std::string_view kind)
{
    // The map's transparent comparison finds a string_view directly; a std::string is made only
    // for a new kind.
    auto found = m_kinds.find(kind);
    if (found == m_kinds.end())
        found = m_kinds.emplace(std::string(kind), Kind {}).first;
    return found->second;
}

void ImportReport::countRead(std::string_view kind)
{
    ++entry(kind).read;
}

void ImportReport::countUsed(std::string_view kind)
{
    ++entry(kind).used;
}

void ImportReport::countSkipped(std::string_view kind, std::string_view reason, std::string_view id)
{
    Kind &counts = entry(kind);
    auto found = counts.skips.find(reason);
    if (found == counts.skips.end())
        found = counts.skips.emplace(std::string(reason), Skip {}).first;
    Skip &skip = found->second;
    ++skip.count;
    // A skip without an ID, such as a whole type a server does not offer, is counted but gives no
    // example.
    if (skip.examples.size() < examplesKept && !id.empty())
        skip.examples.emplace_back(id);
}

void ImportReport::countBadLine(std::string_view source, uint64_t line, std::string_view reason)
{
    ++m_badLineCount;
    if (m_badLines.size() < examplesKept)
        m_badLines.push_back({ std::string(source), line, std::string(reason) });
}

const ImportReport::Kind *ImportReport::kind(std::string_view name) const
{
    const auto found = m_kinds.find(name);
    return found == m_kinds.end() ? nullptr : &found->second;
}

void ImportReport::write(std::ostream &out) const
{
    for (const auto &[name, counts] : m_kinds) {
        // Used and skipped need not add up to read, as a skip can be counted for something that
        // was not read.
        out << name << ": " << counts.read << " read, " << counts.used << " used, " << counts.skipped()
            << " skipped\n";
        for (const auto &[reason, skip] : counts.skips) {
            out << "  " << skip.count << " skipped: " << reason;
            for (size_t i = 0; i < skip.examples.size(); ++i)
                out << (i == 0 ? " (e.g. " : ", ") << skip.examples[i];
            // Seven skips with five IDs kept end in ", …)", while two skips with two IDs end in
            // ")".
            if (!skip.examples.empty())
                out << (skip.count > skip.examples.size() ? ", …)" : ")");
            out << "\n";
        }
    }
    if (m_badLineCount == 0)
        return;
    out << m_badLineCount << (m_badLineCount == 1 ? " line" : " lines") << " could not be read:\n";
    for (const BadLine &bad : m_badLines)
        out << "  " << bad.source << " line " << bad.line << ": " << bad.reason << "\n";
    if (m_badLineCount > m_badLines.size())
        out << "  …\n";
}

} // namespace vozurive::service
