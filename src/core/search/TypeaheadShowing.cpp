#include "search/TypeaheadShowing.h"

namespace vozurive {

QString toString(TypeaheadShowing showing)
{
    switch (showing) {
    case TypeaheadShowing::doctors:
        return QStringLiteral("TypeaheadShowing.doctors");
    case TypeaheadShowing::locations:
        return QStringLiteral("TypeaheadShowing.locations");
    case TypeaheadShowing::doctorsAndLocations:
        return QStringLiteral("TypeaheadShowing.doctorsAndLocations");
    }
    return {};
}

} // namespace vozurive
