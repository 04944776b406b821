#pragma once

#include <QString>

namespace vozurive {

// What a typeahead field offers.
enum class TypeaheadShowing { doctors, locations, doctorsAndLocations };

// "TypeaheadShowing." followed by the value's name.
QString toString(TypeaheadShowing showing);

} // namespace vozurive
