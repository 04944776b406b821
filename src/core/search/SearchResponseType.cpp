/*
 * Names a response kind for text output; whatever is not doctors is named as locations.
 */
#include "core/search/SearchResponseType.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(SearchResponseType type)
{
    return type == SearchResponseType::doctors ? u"SearchResponseType.doctors"_s
                                               : u"SearchResponseType.locations"_s;
}

} // namespace vozurive
