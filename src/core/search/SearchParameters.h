#pragma once

#include "core/json/Json.h"

#include <QString>
#include <string_view>

namespace vozurive {

class SearchFieldMappings;
class SearchOptionsForType;
class TypeaheadSuggestion;

// The conditions of one search as an insertion-ordered property map; the order of the map is the
// order of the query string. JSON null means absent. Keys are never removed.
class SearchParameters
{
public:
    virtual ~SearchParameters() = default;

    // The value of a property; null when it is absent or does not exist.
    const Json &operator[](const QString &property) const;
    // Sets a property, inserting it at the end when it is new.
    void set(const QString &property, Json value);

    // Whether the property holds a non-empty text or a non-empty list.
    bool hasValue(const QString &property) const;
    // Whether the parameters hold anything to search for.
    virtual bool hasData() const;
    // Sets every property to absent, then restores the origin, the output mode and includeMetadata.
    void clear();
    // Applies the service's default sort order and radius. Throws VozuriveError when the options have
    // no default sort or distance option.
    virtual void initDefaults(const SearchOptionsForType &options);
    // Writes the chosen suggestion into the one property its match type names.
    void loadFromSuggestion(const TypeaheadSuggestion &suggestion);

    // hostName + path + "?" + the mapped properties in map order; logs "SearchURL: " + URL.
    // Throws VozuriveError for a mapping of unknown data type or a value its type cannot encode.
    QString queryURL(const QString &hostName, const QString &path,
                     const SearchFieldMappings &fieldMappings) const;

    // "name: value" of every property that is not absent, joined with ", ".
    QString toString() const;

    const Json &properties() const { return m_properties; }

protected:
    explicit SearchParameters(const QString &sortByCode);

    const Json &valueOf(std::string_view property) const;
    bool hasValueAt(std::string_view property) const;
    // Whether the property is present and, for a text or list, not empty.
    bool isPresentAndNotEmpty(std::string_view property) const;

private:
    Json m_properties = Json::object();
};

} // namespace vozurive
