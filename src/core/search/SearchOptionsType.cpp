/*
 * Gives the text of a search kind, where a value other than doctors reads as "locations".
 */
#include "search/SearchOptionsType.h"

namespace vozurive {

QString name(SearchOptionsType type)
{
    return type == SearchOptionsType::doctors ? QStringLiteral("doctors") : QStringLiteral("locations");
}

QString toString(SearchOptionsType type)
{
    return u"SearchOptionsType."_qs + name(type);
}

} // namespace vozurive
