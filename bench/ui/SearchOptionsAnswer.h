#pragma once

#include "core/json/Json.h"

namespace vozurive::bench {

inline Json searchOption(Json code, const char *description, bool isDefault)
{
    return { { "code", std::move(code) },
             { "short_description", description },
             { "long_description", description },
             { "default", isDefault } };
}

// The options answer of one kind: two sort orders, two radii and a specialty filter.
inline Json searchOptionsAnswer()
{
    return { { "sort_by_code", { searchOption("D", "Distance", true), searchOption("N", "Name", false) } },
             { "output_mode", { searchOption("for_app_list", "List", true) } },
             { "max_radius_miles",
               { searchOption(25, "25 miles", true), searchOption(100, "100 miles", false) } },
             { "fieldMappings",
               { { "keyword", { { "dataType", "string" }, { "filterType", "hidden" } } },
                 { "sortByCode",
                   { { "criteriaProperty", "sort_by_code" },
                     { "dataType", "string" },
                     { "filterType", "hidden" } } },
                 { "specialties",
                   { { "criteriaProperty", "specialty" },
                     { "dataType", "string[]" },
                     { "filterType", "pickMultiple" } } } } } };
}

} // namespace vozurive::bench
