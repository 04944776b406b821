#pragma once

#include <QString>
#include <optional>

namespace vozurive {

class SearchParameters;

// What one row of the filter panel writes into its property: a single text or none (a pick-one
// group, none for "All"), a yes/no filter on or off, or one value ticked or unticked in a list.
class ParameterChoice
{
public:
    static ParameterChoice text(std::optional<QString> value);
    static ParameterChoice flag(bool on);
    static ParameterChoice listValue(QString value, bool chosen);

    // Writes the choice into the property with the parameters' typed operations.
    void applyTo(SearchParameters &parameters, const QString &property) const;

    friend bool operator==(const ParameterChoice &, const ParameterChoice &) = default;

private:
    enum class Kind { text, flag, listValue };

    ParameterChoice(Kind kind, std::optional<QString> value, bool on);

    Kind m_kind;
    std::optional<QString> m_value;
    bool m_on;
};

} // namespace vozurive
