/*
 * Sets up the properties of a location search on top of the common ones and builds its URL through
 * queryURL of the base class.
 */
#include "core/search/SearchLocationsParameters.h"

#include "core/search/SearchParameterNames.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SearchLocationsParameters::SearchLocationsParameters(const SearchOrigin &origin)
    : SearchParameters(u"D"_s, origin)
{
    using namespace parameter;
    set(includeLocations, true);
    set(includePharmacies, false);
    // Null keeps a filter out of the URL until it is set, whereas the false above is a value and
    // is sent when its property has a mapping.
    for (const QLatin1String property :
         { acceptWalkIns, onsiteImaging, onsiteLabDraws, openNow, openBefore8, openAfter5, openTodayBefore8,
           openTodayAfter5, openWeekends, holdMyPlace })
        set(property, nullptr);
}

QString SearchLocationsParameters::searchLocationsURL(const QString &hostName,
                                                      const SearchFieldMappings &fieldMappings) const
{
    return queryURL(hostName, QString::fromLatin1(kPath), fieldMappings);
}

} // namespace vozurive
