#pragma once

#include "data/ImageRef.h"
#include "data/TermTable.h"

#include <optional>
#include <string_view>

namespace vozurive::service {

// The names of one kind as a dataset image holds them (written from a TermTable): each name, its
// JSON form, and the folded names in order for the lookup that ignores case and accents.
class ImageTermTable
{
public:
    std::string_view name(TermId id) const { return m_names[id]; }
    // The name as a JSON text (quoted and escaped), as answers write it.
    std::string_view json(TermId id) const { return m_json[id]; }
    size_t size() const { return m_names.size(); }
    std::optional<TermId> findFolded(std::string_view text) const;

private:
    friend class DatasetImageBuilder;
    struct Folded
    {
        TextRef text;
        TermId id;
    };

    ListRef<TextRef> m_names;
    ListRef<TextRef> m_json;
    ListRef<Folded> m_byFolded; // by text; of names that fold alike, the first
};

} // namespace vozurive::service
