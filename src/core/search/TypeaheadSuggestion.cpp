/*
 * Reads one typeahead suggestion from JSON and writes it back under the same nine keys. The object
 * is built in a single constructor call, so a field that cannot be read throws before a suggestion
 * exists.
 */
#include "core/search/TypeaheadSuggestion.h"

#include "core/json/JsonReader.h"

namespace vozurive {

// Most parameters are QStrings in a row, so two swapped arguments still compile; callers must keep
// the order exactly.
TypeaheadSuggestion::TypeaheadSuggestion(QString groupName, QString groupDisplayName, QString matchString,
                                         QString id, QString searchField, QString searchValue,
                                         qint64 matchTypeSequence, QString matchType,
                                         std::optional<double> distance)
    : m_groupName(std::move(groupName))
    , m_groupDisplayName(std::move(groupDisplayName))
    , m_matchString(std::move(matchString))
    , m_id(std::move(id))
    , m_searchField(std::move(searchField))
    , m_searchValue(std::move(searchValue))
    , m_matchTypeSequence(matchTypeSequence)
    , m_matchType(std::move(matchType))
    , m_distance(distance)
{ }

// The order in which C++ evaluates these arguments is unspecified. When several fields are
// malformed, which of them the error names is therefore not fixed.
TypeaheadSuggestion TypeaheadSuggestion::fromJson(json::Value json)
{
    json::requireObject(json, "typeahead suggestion");
    return TypeaheadSuggestion(
        json::requiredText(json, "group_name"), json::requiredText(json, "group_display_name"),
        json::requiredText(json, "match_string"), json::requiredText(json, "id"),
        json::requiredText(json, "search_field"), json::requiredText(json, "search_value"),
        json::requiredInt(json, "match_type_sequence"), json::requiredText(json, "match_type"),
        json::optionalNumber(json, "distance"));
}

// A missing distance is written as null, which fromJson reads as none again.
Json TypeaheadSuggestion::toJson() const
{
    Json json = Json::object();
    json["group_name"] = m_groupName.toStdString();
    json["group_display_name"] = m_groupDisplayName.toStdString();
    json["match_string"] = m_matchString.toStdString();
    json["id"] = m_id.toStdString();
    json["search_field"] = m_searchField.toStdString();
    json["search_value"] = m_searchValue.toStdString();
    json["match_type_sequence"] = m_matchTypeSequence;
    json["match_type"] = m_matchType.toStdString();
    json["distance"] = json::orNull(m_distance);
    return json;
}

// A short form with three of the nine fields; quotes inside the texts are not escaped, so it is
// not meant for parsing.
QString TypeaheadSuggestion::toString() const
{
    return u"TypeaheadSuggestion{groupDisplayName: \""_qs + m_groupDisplayName + u"\", matchString: \""_qs
        + m_matchString + u"\", searchField: \""_qs + m_searchField + u"\"}"_qs;
}

} // namespace vozurive
