/*
 * Reads the filter groups of a search answer, writes them back as JSON, and decides which of them
 * are offered and in what order their options stand. fromJson reads the options first, then tries
 * the group form when there are children and the ordinary form otherwise. Failures are caught at
 * two levels: a broken group falls back to an ordinary filter, and whatever still fails becomes
 * the empty filter. Display and sorting then depend on the filter type that was read.
 */
#include "core/search/SearchResponseFilters.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonValueText.h"
#include "core/log/CustomLogger.h"

#include <algorithm>

namespace vozurive {
namespace {

// Turns the object {"true": 12, "false": 3} into two options with counts 12 and 3. One count that
// is not a 64-bit integer throws, so no partial option list is returned.
std::vector<SearchFilterOption> readOptions(json::Value json)
{
    const json::Value options = json::requiredObject(json, "options");
    std::vector<SearchFilterOption> result;
    result.reserve(options.size());
    for (const auto &[key, count] : options.fields()) {
        const std::optional<qint64> value = count.int64();
        if (!value)
            throw JsonReadError(u"\"options\": expected an integer count for \""_qs + json::boundedText(key)
                                + u"\", got "_qs + json::describe(count));
        result.push_back({ json::boundedText(key), *value });
    }
    return result;
}

// None and an empty map are kept apart: toJson writes the first as null and the second as {}.
std::optional<SearchResponseFilters::ValueMap> readValueMap(json::Value json)
{
    const std::optional<json::Value> valueMap = json::optionalObject(json, "valueMap");
    if (!valueMap)
        return std::nullopt;
    SearchResponseFilters::ValueMap result;
    result.reserve(valueMap->size());
    for (const auto &[key, value] : valueMap->fields())
        result.emplace_back(json::toQString(key), jsonValueText(value));
    return result;
}

// groupChildren present and not an empty list.
bool hasChildren(json::Value json)
{
    const std::optional<json::Value> children = json.find("groupChildren");
    // A value of the wrong kind, such as a text, counts as children here. readGroup then throws on
    // it, so the mistake is logged instead of passing unnoticed.
    return children && !children->isNull() && !(children->isList() && children->size() == 0);
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Leaves the group children unset, and throws when a required text is missing; the callers decide
// what a failure means.
SearchResponseFilters SearchResponseFilters::readOrdinary(json::Value json,
                                                          std::vector<SearchFilterOption> options)
{
    SearchResponseFilters filter;
    filter.m_clientProperty = json::requiredText(json, "clientProperty");
    filter.m_description = json::requiredText(json, "description");
    filter.m_filterType = filterTypeFromString(json::requiredText(json, "filterType"));
    filter.m_filterProperty = json::optionalText(json, "filterProperty");
    filter.m_criteriaProperty = json::optionalText(json, "criteriaProperty");
    filter.m_options = std::move(options);
    filter.m_valueMap = readValueMap(json);
    return filter;
}

// Children are appended to the caller's vector, so those read before a failure survive the throw:
// if the third of three is malformed, the caller still holds two. Each child is read as an
// ordinary filter, so children of a child are not read.
SearchResponseFilters SearchResponseFilters::readGroup(json::Value json,
                                                       std::vector<SearchFilterOption> options,
                                                       std::vector<SearchResponseFilters> &children)
{
    for (const json::Value child : json::requiredList(json, "groupChildren")) {
        json::requireObject(child, "groupChildren");
        children.push_back(readOrdinary(child, readOptions(child)));
    }
    SearchResponseFilters group;
    group.m_clientProperty = json::requiredText(json, "clientProperty");
    group.m_description = json::requiredText(json, "description");
    // The type is set without reading "filterType", so that key is not needed for a group to be
    // read.
    group.m_filterType = SearchResultFilterType::group;
    group.m_filterProperty = json::optionalText(json, "filterProperty");
    group.m_criteriaProperty = json::optionalText(json, "criteriaProperty");
    group.m_options = std::move(options);
    group.m_valueMap = readValueMap(json);
    group.m_groupChildren = children;
    return group;
}

SearchResponseFilters SearchResponseFilters::fromJson(json::Value json)
{
    // The outer try also covers the fallback in the inner catch. If readOrdinary throws there as
    // well, for instance because "description" is missing, a second error is logged and the empty
    // filter is returned.
    try {
        json::requireObject(json, "filter");
        std::vector<SearchFilterOption> options = readOptions(json);
        if (hasChildren(json)) {
            std::vector<SearchResponseFilters> children;
            try {
                // The options are copied here, not moved, because the catch below still needs them
                // for the ordinary filter.
                return readGroup(json, options, children);
            } catch (const std::exception &error) {
                clog().error(u"SearchResponseFilters.fromJson groupChildren "_qs + errorText(error), error);
                SearchResponseFilters filter = readOrdinary(json, std::move(options));
                // The fallback filter keeps the children that were read before the failure, but
                // its type comes from "filterType".
                filter.m_groupChildren = std::move(children);
                return filter;
            }
        }
        return readOrdinary(json, std::move(options));
    } catch (const std::exception &error) {
        clog().error(u"SearchResponseFilters.fromJson "_qs + errorText(error), error);
        return SearchResponseFilters();
    }
}

Json SearchResponseFilters::toJson() const
{
    Json json = Json::object();
    json["clientProperty"] = m_clientProperty.toStdString();
    json["description"] = m_description.toStdString();
    json["filterType"] = wireName(m_filterType).toStdString();
    json["filterProperty"] = json::orNull(m_filterProperty);
    json["criteriaProperty"] = json::orNull(m_criteriaProperty);
    Json options = Json::array();
    // A list of one-entry objects keeps the current order, including one made by sortOptions, and
    // would keep repeated values. readOptions expects a single object instead, so this output is
    // not in the form fromJson reads.
    for (const SearchFilterOption &option : m_options)
        options.push_back(Json { { option.value.toStdString(), option.count } });
    json["options"] = std::move(options);
    // A default Json is null, which is what gets written when there are no children; a present but
    // empty list becomes [].
    Json children;
    if (m_groupChildren) {
        children = Json::array();
        for (const SearchResponseFilters &child : *m_groupChildren)
            children.push_back(child.toJson());
    }
    json["groupChildren"] = std::move(children);
    Json valueMap;
    if (m_valueMap) {
        valueMap = Json::object();
        for (const auto &[key, value] : *m_valueMap)
            valueMap[key.toStdString()] = value.toStdString();
    }
    json["valueMap"] = std::move(valueMap);
    return json;
}

// A pickOne filter needs at least two options, since a single one leaves nothing to choose, while
// pickMultiple is offered with one. A group is shown as soon as one child would be shown by the
// same rules.
bool SearchResponseFilters::shouldDisplay() const
{
    switch (m_filterType) {
    case SearchResultFilterType::boolean:
        return trueCount() > 0;
    case SearchResultFilterType::pickOne:
        return m_options.size() > 1;
    case SearchResultFilterType::pickMultiple:
        return !m_options.empty();
    case SearchResultFilterType::group:
        return m_groupChildren
            && std::any_of(m_groupChildren->begin(), m_groupChildren->end(),
                           [](const SearchResponseFilters &child) { return child.shouldDisplay(); });
    case SearchResultFilterType::hidden:
    case SearchResultFilterType::alias:
        return false;
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return false;
}

qint64 SearchResponseFilters::trueCount() const
{
    qint64 count = 0;
    for (const SearchFilterOption &option : m_options) {
        // The loop goes on after a match, so with counts 4 and then 7 for "true" the result is 7.
        if (option.value == u"true")
            count = option.count;
    }
    return count;
}

bool SearchResponseFilters::isEmrProperty() const
{
    return m_clientProperty == u"usesHealthSystemsEmr";
}

void SearchResponseFilters::sortOptions(const std::optional<QStringList> &selected)
{
    if (m_filterType != SearchResultFilterType::pickMultiple)
        return;
    // With no selection the list is empty, no option counts as chosen, and the order rests on
    // count and value alone.
    const QStringList chosen = selected.value_or(QStringList());
    std::sort(m_options.begin(), m_options.end(),
              [&chosen](const SearchFilterOption &a, const SearchFilterOption &b) {
                  // With A chosen and counts A 3, C 9, B 9, the result is A, B, C: the choice
                  // outranks the count, and the value settles the tie. That last step matters
                  // because std::sort does not keep equal elements in their earlier order.
                  const bool aChosen = chosen.contains(a.value);
                  const bool bChosen = chosen.contains(b.value);
                  if (aChosen != bChosen)
                      return aChosen;
                  if (a.count != b.count)
                      return a.count > b.count;
                  return a.value < b.value;
              });
}

} // namespace vozurive
