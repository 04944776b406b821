/*
 * Sets up the properties of a doctor search, decides whether they hold anything to search for, and
 * builds the request URL. The constructor adds the doctor properties to the common ones, all but
 * showOnlyClosestResults as null, and a null property stays out of the URL. initDefaults can then
 * put in the values of the loaded options.
 */
#include "core/search/SearchDoctorsParameters.h"

#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchParameterNames.h"

#include <array>

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

// Doctor filters that count as search data whenever they are set, true or false.
constexpr std::array<QLatin1String, 14> kYesNoFilters {
    parameter::isPCP,           parameter::isSpecialist,
    parameter::hasVideoProfile, parameter::usesHealthSystemsEmr,
    parameter::seesNewborns,    parameter::seesInfantsToddlers,
    parameter::seesChildren,    parameter::seesAdolescents,
    parameter::seesAdults,      parameter::seesGeriatrics,
    parameter::openScheduling,  parameter::acceptNewPatients,
    parameter::videoVisits,     parameter::tytocareVisits
};

} // namespace

SearchDoctorsParameters::SearchDoctorsParameters(const SearchOrigin &origin)
    : SearchParameters(u"APP"_s, origin)
{
    set(parameter::showOnlyClosestResults, false);
    set(parameter::gender, nullptr);
    set(parameter::affiliations, nullptr);
    for (const QLatin1String property : kYesNoFilters)
        set(property, nullptr);
    set(parameter::appointmentTypes, nullptr);
    set(parameter::myProviders, nullptr);
}

bool SearchDoctorsParameters::hasData() const
{
    using parameter::key;
    // showOnlyClosestResults and myProviders are not looked at, so neither counts as search data
    // on its own.
    if (SearchParameters::hasData() || isPresentAndNotEmpty(key(parameter::gender))
        || isPresentAndNotEmpty(key(parameter::affiliations))
        || isPresentAndNotEmpty(key(parameter::appointmentTypes)))
        return true;
    for (const QLatin1String property : kYesNoFilters) {
        // Null alone means not set: a filter stored as false returns true here, which hasValueAt
        // would not do.
        if (!valueOf(key(property)).is_null())
            return true;
    }
    return false;
}

void SearchDoctorsParameters::initDefaults(const SearchOptionsForType &options)
{
    SearchParameters::initDefaults(options);
    // Runs after the base class, so a mapped default for a property such as sortByCode replaces
    // the one taken from the default sort option.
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
