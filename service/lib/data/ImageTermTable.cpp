/*
 * Finds a term's ID by trimming and folding the text, then searching by halves in the list ordered
 * by folded name.
 */
#include "data/ImageTermTable.h"

#include "text/TextFolding.h"

#include <algorithm>

namespace vozurive::service {

std::optional<TermId> ImageTermTable::findFolded(std::string_view text) const
{
    const std::string folded = foldText(trimmed(text));
    const auto found =
        std::lower_bound(m_byFolded.begin(), m_byFolded.end(), std::string_view(folded),
                         [](const Folded &entry, std::string_view key) { return entry.text < key; });
    // The search stops at the first entry not below the key, which may be a greater one.
    if (found == m_byFolded.end() || found->text != folded)
        return std::nullopt;
    return found->id;
}

} // namespace vozurive::service
