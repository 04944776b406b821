#pragma once

#include "core/options/SearchFieldMap.h"

#include <QHash>
#include <QString>
#include <vector>

namespace vozurive {

// The field mappings of one kind of search: client property name to mapping, in the service's order.
class SearchFieldMappings
{
public:
    using const_iterator = std::vector<SearchFieldMap>::const_iterator;

    // Adds a mapping under its client property name; a name given again replaces the earlier mapping
    // in its place.
    void insert(SearchFieldMap map);

    // The mapping of a client property, or nullptr when there is none.
    const SearchFieldMap *find(const QString &clientProperty) const;

    const_iterator begin() const { return m_maps.begin(); }
    const_iterator end() const { return m_maps.end(); }
    qsizetype size() const { return qsizetype(m_maps.size()); }
    bool isEmpty() const { return m_maps.empty(); }

private:
    std::vector<SearchFieldMap> m_maps;
    QHash<QString, qsizetype> m_index;
};

} // namespace vozurive
