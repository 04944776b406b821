/*
 * Reads and writes the option lists and field mappings of one kind of search, and derives defaults
 * and field labels from them. The three lists go through one pair of helpers that take or return a
 * plain JSON list, with SearchOption handling each element; the mappings are stored as an object
 * keyed by client property, with SearchFieldMap handling each entry. List order is kept in both
 * directions, since it decides which default wins.
 */
#include "core/options/SearchOptionsForType.h"

#include "core/json/JsonReader.h"

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

std::vector<SearchOption> readOptions(json::Value json, std::string_view key)
{
    const json::Value list = json::requiredList(json, key);
    std::vector<SearchOption> options;
    options.reserve(list.size());
    for (const json::Value item : list)
        options.push_back(SearchOption::fromJson(item));
    return options;
}

Json writeOptions(const std::vector<SearchOption> &options)
{
    Json list = Json::array();
    for (const SearchOption &option : options)
        list.push_back(option.toJson());
    return list;
}

// Position settles a tie: if the second and third options are both marked, the second is returned.
// The result is a copy, so it does not depend on the list staying alive.
std::optional<SearchOption> firstDefault(const std::vector<SearchOption> &options)
{
    for (const SearchOption &option : options) {
        if (option.defaultOption())
            return option;
    }
    return std::nullopt;
}

} // namespace

SearchOptionsForType::SearchOptionsForType(std::vector<SearchOption> sortOptions,
                                           std::vector<SearchOption> outputModeOptions,
                                           std::vector<SearchOption> distanceOptions,
                                           SearchFieldMappings filterMapping)
    : m_sortOptions(std::move(sortOptions))
    , m_outputModeOptions(std::move(outputModeOptions))
    , m_distanceOptions(std::move(distanceOptions))
    , m_filterMapping(std::move(filterMapping))
{ }

SearchOptionsForType SearchOptionsForType::fromJson(json::Value json)
{
    json::requireObject(json, "search options");
    std::vector<SearchOption> sortOptions = readOptions(json, "sort_by_code");
    std::vector<SearchOption> outputModeOptions = readOptions(json, "output_mode");
    std::vector<SearchOption> distanceOptions = readOptions(json, "max_radius_miles");
    SearchFieldMappings filterMapping;
    // The key of each entry is handed over as the client property name, because SearchFieldMap
    // does not read it from the entry itself. Insertion order here is the order fieldDescription()
    // later reports.
    for (const auto &[clientProperty, entry] : json::requiredObject(json, "fieldMappings").fields())
        filterMapping.insert(SearchFieldMap::fromJson(json::toQString(clientProperty), entry));
    return SearchOptionsForType(std::move(sortOptions), std::move(outputModeOptions),
                                std::move(distanceOptions), std::move(filterMapping));
}

Json SearchOptionsForType::toJson() const
{
    Json json = Json::object();
    json["sort_by_code"] = writeOptions(m_sortOptions);
    json["output_mode"] = writeOptions(m_outputModeOptions);
    json["max_radius_miles"] = writeOptions(m_distanceOptions);
    // Keyed by client property, the shape fromJson() reads. Names are unique within the mappings,
    // so no entry overwrites another.
    Json mappings = Json::object();
    for (const SearchFieldMap &map : m_filterMapping)
        mappings[map.clientProperty().toStdString()] = map.toJson();
    json["fieldMappings"] = std::move(mappings);
    return json;
}

std::optional<SearchOption> SearchOptionsForType::defaultSortOption() const
{
    return firstDefault(m_sortOptions);
}

std::optional<SearchOption> SearchOptionsForType::defaultDistanceOption() const
{
    return firstDefault(m_distanceOptions);
}

std::vector<std::pair<QString, QString>> SearchOptionsForType::fieldDescription() const
{
    std::vector<std::pair<QString, QString>> descriptions;
    descriptions.reserve(std::size_t(m_filterMapping.size()));
    // The name stands in only for an absent description; one that is present but empty is kept as
    // it is.
    for (const SearchFieldMap &map : m_filterMapping)
        descriptions.emplace_back(map.clientProperty(), map.description().value_or(map.clientProperty()));
    return descriptions;
}

QString SearchOptionsForType::fieldDescriptionOf(const QString &clientProperty) const
{
    // The null pointer of an unknown property has to be ruled out before the description is looked
    // at; both cases end in the property name.
    const SearchFieldMap *map = m_filterMapping.find(clientProperty);
    return map && map->description() ? *map->description() : clientProperty;
}

} // namespace vozurive
