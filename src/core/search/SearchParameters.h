#pragma once

#include "core/json/Json.h"
#include "core/search/SearchOrigin.h"

#include <QString>
#include <QStringList>
#include <optional>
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
    // Where the search is made from: sets `longitude` and `latitude`, now and after every clear().
    void setOrigin(const SearchOrigin &origin);
    const SearchOrigin &origin() const { return m_origin; }
    // Applies the service's default sort order and radius. Throws VozuriveError when the options have
    // no default sort or distance option.
    virtual void initDefaults(const SearchOptionsForType &options);
    // Writes the chosen suggestion into the one property its match type names.
    void loadFromSuggestion(const TypeaheadSuggestion &suggestion);

    // Typed writes of one property each.
    void setKeyword(const QString &keyword);
    void setSortByCode(const QString &code);
    void setMaxRadiusMiles(qint64 miles);
    // The doctor search's care-team list.
    void setMyProviders(const QStringList &providerIds);
    // A single text, or absent.
    void setText(const QString &property, const std::optional<QString> &text);
    // A yes/no filter: true when on, absent when off (a filter that is off is not sent).
    void setFlag(const QString &property, bool on);
    // Adds a value to the list of texts under the property, or removes it; a list that becomes empty
    // makes the property absent. A property that holds no list becomes a list of just the value.
    void toggleListValue(const QString &property, const QString &value, bool chosen);

    // Typed reads.
    // The property's value as text (as jsonValueText writes it), or none when it is absent.
    std::optional<QString> valueText(const QString &property) const;
    // The texts of the list under the property; none when it holds no list.
    QStringList listValues(const QString &property) const;
    // Whether the property holds a list of texts that contains the value.
    bool containsListValue(const QString &property, const QString &value) const;
    // Whether the property holds the boolean true.
    bool isFlagSet(const QString &property) const;

    // hostName + path + "?" + the mapped properties in map order; logs "SearchURL: " + URL.
    // Throws VozuriveError for a mapping of unknown data type or a value its type cannot encode.
    QString queryURL(const QString &hostName, const QString &path,
                     const SearchFieldMappings &fieldMappings) const;

    // "name: value" of every property that is not absent, joined with ", ".
    QString toString() const;

    const Json &properties() const { return m_properties; }

protected:
    SearchParameters(const QString &sortByCode, const SearchOrigin &origin);

    const Json &valueOf(std::string_view property) const;
    bool hasValueAt(std::string_view property) const;
    // Whether the property is present and, for a text or list, not empty.
    bool isPresentAndNotEmpty(std::string_view property) const;

private:
    void writeOrigin();

    Json m_properties = Json::object();
    SearchOrigin m_origin;
};

} // namespace vozurive
