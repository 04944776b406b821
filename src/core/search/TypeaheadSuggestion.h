#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// One suggestion of the typeahead service: a doctor, location, specialty, service, ailment,
// location type or plain keyword matching what the user typed.
class TypeaheadSuggestion
{
public:
    TypeaheadSuggestion(QString groupName, QString groupDisplayName, QString matchString, QString id,
                        QString searchField, QString searchValue, qint64 matchTypeSequence, QString matchType,
                        std::optional<double> distance);

    // The texts and "match_type_sequence" (an integer) are required; "distance" may be missing, null
    // or any number.
    static TypeaheadSuggestion fromJson(json::Value json);
    // The nine keys, "group_name" first and "distance" (null when none) last.
    Json toJson() const;
    // TypeaheadSuggestion{groupDisplayName: "…", matchString: "…", searchField: "…"}
    QString toString() const;

    const QString &groupName() const { return m_groupName; }
    const QString &groupDisplayName() const { return m_groupDisplayName; }
    const QString &matchString() const { return m_matchString; }
    const QString &id() const { return m_id; }
    const QString &searchField() const { return m_searchField; }
    const QString &searchValue() const { return m_searchValue; }
    qint64 matchTypeSequence() const { return m_matchTypeSequence; }
    const QString &matchType() const { return m_matchType; }
    const std::optional<double> &distance() const { return m_distance; }

    bool operator==(const TypeaheadSuggestion &other) const = default;

private:
    QString m_groupName;
    QString m_groupDisplayName;
    QString m_matchString;
    QString m_id;
    QString m_searchField;
    QString m_searchValue;
    qint64 m_matchTypeSequence = 0;
    QString m_matchType;
    std::optional<double> m_distance;
};

} // namespace vozurive
