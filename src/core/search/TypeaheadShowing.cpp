/*
 * Names what a typeahead field offers, for text output.
 */
#include "core/search/TypeaheadShowing.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(TypeaheadShowing showing)
{
    switch (showing) {
    case TypeaheadShowing::doctors:
        return u"TypeaheadShowing.doctors"_s;
    case TypeaheadShowing::locations:
        return u"TypeaheadShowing.locations"_s;
    case TypeaheadShowing::doctorsAndLocations:
        return u"TypeaheadShowing.doctorsAndLocations"_s;
    }
    // A value outside the enumeration gives a null QString, which is also empty.
    return {};
}

} // namespace vozurive
