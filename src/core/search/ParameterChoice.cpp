/*
 * Remembers one choice of the filter panel and later writes it into the search parameters. The
 * factories give a field that their kind does not use a fixed value, none or false, so comparing
 * all three fields compares the choice itself. applyTo() then picks the operation by kind.
 */
#include "core/search/ParameterChoice.h"

#include "core/search/SearchParameters.h"

namespace vozurive {

ParameterChoice::ParameterChoice(Kind kind, std::optional<QString> value, bool on)
    : m_kind(kind)
    , m_value(std::move(value))
    , m_on(on)
{ }

ParameterChoice ParameterChoice::text(std::optional<QString> value)
{
    return { Kind::text, std::move(value), false };
}

ParameterChoice ParameterChoice::flag(bool on)
{
    return { Kind::flag, std::nullopt, on };
}

ParameterChoice ParameterChoice::listValue(QString value, bool chosen)
{
    return { Kind::listValue, std::move(value), chosen };
}

void ParameterChoice::applyTo(SearchParameters &parameters, const QString &property) const
{
    switch (m_kind) {
    case Kind::text:
        parameters.setText(property, m_value);
        break;
    case Kind::flag:
        parameters.setFlag(property, m_on);
        break;
    case Kind::listValue:
        parameters.toggleListValue(property, m_value.value_or(QString()), m_on);
        break;
    }
}

} // namespace vozurive
