#include "search/SearchDoctorsParameters.h"

#include "search/SearchOptionsForType.h"

#include <array>

namespace vozurive {
namespace {

// Doctor filters that count as search data whenever they are set, true or false.
constexpr std::array<const char *, 14> kYesNoFilters{
        "isPCP",        "isSpecialist",        "hasVideoProfile", "usesHealthSystemsEmr",
        "seesNewborns", "seesInfantsToddlers", "seesChildren",    "seesAdolescents",
        "seesAdults",   "seesGeriatrics",      "openScheduling",  "acceptNewPatients",
        "videoVisits",  "tytocareVisits"};

} // namespace

SearchDoctorsParameters::SearchDoctorsParameters()
    : SearchParameters(QStringLiteral("APP"))
{
    set(QStringLiteral("showOnlyClosestResults"), false);
    set(QStringLiteral("gender"), nullptr);
    set(QStringLiteral("affiliations"), nullptr);
    for (const char *property : kYesNoFilters)
        set(QString::fromLatin1(property), nullptr);
    set(QStringLiteral("appointmentTypes"), nullptr);
    set(QStringLiteral("myProviders"), nullptr);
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
