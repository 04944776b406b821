/*
 * Names the two kinds of search; toString() builds on name().
 */
#include "core/options/SearchOptionsType.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString name(SearchOptionsType type)
{
    // Every value but doctors gives "locations", so a new enumerator needs its own branch.
    return type == SearchOptionsType::doctors ? u"doctors"_s : u"locations"_s;
}

QString toString(SearchOptionsType type)
{
    return u"SearchOptionsType."_qs + name(type);
}

} // namespace vozurive
