#include "core/search/SearchDoctorsParameters.h"

#include "core/search/SearchOptionsForType.h"

#include <array>

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

// Doctor filters that count as search data whenever they are set, true or false.
constexpr std::array<const char *, 14> kYesNoFilters {
    "isPCP",        "isSpecialist",        "hasVideoProfile", "usesHealthSystemsEmr",
    "seesNewborns", "seesInfantsToddlers", "seesChildren",    "seesAdolescents",
    "seesAdults",   "seesGeriatrics",      "openScheduling",  "acceptNewPatients",
    "videoVisits",  "tytocareVisits"
};

} // namespace

SearchDoctorsParameters::SearchDoctorsParameters()
    : SearchParameters(u"APP"_s)
{
    set(u"showOnlyClosestResults"_s, false);
    set(u"gender"_s, nullptr);
    set(u"affiliations"_s, nullptr);
    for (const char *property : kYesNoFilters)
        set(QString::fromLatin1(property), nullptr);
    set(u"appointmentTypes"_s, nullptr);
    set(u"myProviders"_s, nullptr);
}

bool SearchDoctorsParameters::hasData() const
{
    if (SearchParameters::hasData() || isPresentAndNotEmpty("gender") || isPresentAndNotEmpty("affiliations")
        || isPresentAndNotEmpty("appointmentTypes"))
        return true;
    for (const char *property : kYesNoFilters) {
        if (!valueOf(property).is_null())
            return true;
    }
    return false;
}

void SearchDoctorsParameters::initDefaults(const SearchOptionsForType &options)
{
    SearchParameters::initDefaults(options);
    for (const SearchFieldMap &map : options.filterMapping()) {
        if (!map.defaultValue().is_null())
            set(map.clientProperty(), map.defaultValue());
    }
}

QString SearchDoctorsParameters::searchDoctorsURL(const QString &hostName,
                                                  const SearchFieldMappings &fieldMappings) const
{
    return queryURL(hostName, QString::fromLatin1(kPath), fieldMappings);
}

} // namespace vozurive
