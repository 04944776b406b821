/*
 * Builds a fixed JSON object of option lists and field mappings, with the list entries made by
 * test::optionEntry(); it takes no input and keeps no state, so each call returns an equal,
 * separate value.
 */
#pragma once

#include "core/json/Json.h"
#include "support/Fixtures.h"

namespace vozurive::bench {

// The options answer of one kind: two sort orders, two radii and a specialty filter.
inline Json searchOptionsAnswer()
{
    // Sort codes are texts and radii are numbers. The sortByCode and specialties mappings name a
    // criteriaProperty that differs from their own key; keyword has none.
    return { { "sort_by_code",
               { test::optionEntry("D", "Distance", true), test::optionEntry("N", "Name", false) } },
             { "output_mode", { test::optionEntry("for_app_list", "List", true) } },
             { "max_radius_miles",
               { test::optionEntry(25, "25 miles", true), test::optionEntry(100, "100 miles", false) } },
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
