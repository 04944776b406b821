#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/options/SearchResultFilterType.h"
#include "core/search/SearchFilterOption.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vozurive {

// One filter group of a search answer: the parameter it sets, its label, how it is offered, its
// values with their match counts and, for a group, its child filters.
class SearchResponseFilters
{
public:
    using ValueMap = std::vector<std::pair<QString, QString>>;

    // The empty filter: texts "", kind pickMultiple, no options, children or value map.
    SearchResponseFilters() = default;

    // Never throws: a malformed filter is logged and read as the empty filter; a group whose child
    // cannot be read is logged and read as an ordinary filter.
    static SearchResponseFilters fromJson(json::Value json);
    // "options" is written as a list of one-entry objects; missing children and value map as null.
    Json toJson() const;

    // Whether the filter panel offers this filter.
    bool shouldDisplay() const;
    // The count of the option "true" (the last one when several), 0 without one.
    qint64 trueCount() const;
    bool isEmrProperty() const;
    // Orders the options of a pickMultiple filter: chosen values first, then higher counts, then by
    // value. Other kinds are left as they are.
    void sortOptions(const std::optional<QStringList> &selected);

    const QString &clientProperty() const { return m_clientProperty; }
    const QString &description() const { return m_description; }
    SearchResultFilterType filterType() const { return m_filterType; }
    const std::optional<QString> &filterProperty() const { return m_filterProperty; }
    const std::optional<QString> &criteriaProperty() const { return m_criteriaProperty; }
    const std::vector<SearchFilterOption> &options() const { return m_options; }
    const std::optional<std::vector<SearchResponseFilters>> &groupChildren() const { return m_groupChildren; }
    const std::optional<ValueMap> &valueMap() const { return m_valueMap; }

private:
    // Reads the fields of an ordinary filter (everything but options and children).
    static SearchResponseFilters readOrdinary(json::Value json, std::vector<SearchFilterOption> options);
    static SearchResponseFilters readGroup(json::Value json, std::vector<SearchFilterOption> options,
                                           std::vector<SearchResponseFilters> &children);

    QString m_clientProperty;
    QString m_description;
    SearchResultFilterType m_filterType = SearchResultFilterType::pickMultiple;
    std::optional<QString> m_filterProperty = QString();
    std::optional<QString> m_criteriaProperty = QString();
    std::vector<SearchFilterOption> m_options;
    std::optional<std::vector<SearchResponseFilters>> m_groupChildren;
    std::optional<ValueMap> m_valueMap;
};

} // namespace vozurive
