#pragma once

#include "data/Records.h"
#include "data/TermTable.h"

#include <array>
#include <string>
#include <vector>

namespace vozurive::service {

// A directory being made: what the generator, the importers and the database loader fill, and
// the database writer saves. The service serves it once written into a dataset image (Dataset).
struct DatasetDraft
{
    std::vector<DoctorRecord> doctors;
    std::vector<LocationRecord> locations;
    // Made by the demo generator (also when read back from the file it saved): its doctors get the
    // demo's appointment slots. Imported directories do not.
    bool generated = false;

    TermTable &terms(TermKind kind) { return m_terms[size_t(kind)]; }
    const TermTable &terms(TermKind kind) const { return m_terms[size_t(kind)]; }
    const std::string &termName(TermKind kind, TermId id) const { return terms(kind).name(id); }
    std::vector<std::string> termNames(TermKind kind, const std::vector<TermId> &ids) const
    {
        std::vector<std::string> names;
        names.reserve(ids.size());
        for (TermId id : ids)
            names.push_back(termName(kind, id));
        return names;
    }

private:
    std::array<TermTable, termKindCount> m_terms;
};

} // namespace vozurive::service
