#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/options/SearchFieldMappings.h"
#include "core/options/SearchOption.h"
#include "core/options/SearchOptionsType.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vozurive {

// The options the service publishes for one kind of search: sort orders, output modes, radii and
// the field mappings through which parameters are sent.
class SearchOptionsForType
{
public:
    SearchOptionsForType() = default;
    SearchOptionsForType(std::vector<SearchOption> sortOptions, std::vector<SearchOption> outputModeOptions,
                         std::vector<SearchOption> distanceOptions, SearchFieldMappings filterMapping);

    // Requires "sort_by_code", "output_mode", "max_radius_miles" and "fieldMappings".
    static SearchOptionsForType fromJson(json::Value json);
    Json toJson() const;

    const std::vector<SearchOption> &sortOptions() const { return m_sortOptions; }
    const std::vector<SearchOption> &outputModeOptions() const { return m_outputModeOptions; }
    const std::vector<SearchOption> &distanceOptions() const { return m_distanceOptions; }
    const SearchFieldMappings &filterMapping() const { return m_filterMapping; }

    // The first sort or distance option marked as default, none when no option is.
    std::optional<SearchOption> defaultSortOption() const;
    std::optional<SearchOption> defaultDistanceOption() const;

    // Every client property name, in mapping order, with its description or, without one, the
    // property name itself.
    std::vector<std::pair<QString, QString>> fieldDescription() const;
    // The description of one client property; the property name when it has no mapping or no
    // description.
    QString fieldDescriptionOf(const QString &clientProperty) const;

private:
    std::vector<SearchOption> m_sortOptions;
    std::vector<SearchOption> m_outputModeOptions;
    std::vector<SearchOption> m_distanceOptions;
    SearchFieldMappings m_filterMapping;
};

} // namespace vozurive
