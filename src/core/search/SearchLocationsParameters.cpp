#include "core/search/SearchLocationsParameters.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SearchLocationsParameters::SearchLocationsParameters()
    : SearchParameters(u"D"_s)
{
    set(u"includeLocations"_s, true);
    set(u"includePharmacies"_s, false);
    for (const char *property :
         { "acceptWalkIns", "onsiteImaging", "onsiteLabDraws", "openNow", "openBefore8", "openAfter5",
           "openTodayBefore8", "openTodayAfter5", "openWeekends", "holdMyPlace" })
        set(QString::fromLatin1(property), nullptr);
}

QString SearchLocationsParameters::searchLocationsURL(const QString &hostName,
                                                      const SearchFieldMappings &fieldMappings) const
{
    return queryURL(hostName, QString::fromLatin1(kPath), fieldMappings);
}

} // namespace vozurive
