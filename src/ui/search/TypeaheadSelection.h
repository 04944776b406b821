#pragma once

#include "core/search/SearchParameterNames.h"
#include "core/search/TypeaheadSuggestion.h"

#include <QString>
#include <memory>
#include <variant>

namespace vozurive {

// A suggestion chosen in a typeahead field. It is shared, not copied: a suggestion equals only
// itself, so two suggestions compare by identity.
using SharedSuggestion = std::shared_ptr<const TypeaheadSuggestion>;

// What the user chose in a typeahead field: nothing (the field was cleared), a suggestion, or a
// submitted keyword text. Equality is that of the alternatives: the same suggestion object, or the
// same keyword text.
using TypeaheadSelection = std::variant<std::monostate, SharedSuggestion, QString>;

inline bool isAbsent(const TypeaheadSelection &selection)
{
    return std::holds_alternative<std::monostate>(selection);
}

// The suggestion of a selection, or nullptr when it is a keyword or absent.
inline const TypeaheadSuggestion *suggestionOf(const TypeaheadSelection &selection)
{
    const auto *suggestion = std::get_if<SharedSuggestion>(&selection);
    return suggestion ? suggestion->get() : nullptr;
}

// Whether a filter option (a property and a value) is what the selection searches for: the keyword
// text under "keyword", otherwise a suggestion whose search field is the property and whose match
// text is the value.
inline bool isTypeaheadSelection(const TypeaheadSelection &selection, const QString &property,
                                 const QString &value)
{
    if (isAbsent(selection))
        return false;
    if (property == parameter::keyword) {
        const auto *keyword = std::get_if<QString>(&selection);
        return keyword && *keyword == value;
    }
    const TypeaheadSuggestion *suggestion = suggestionOf(selection);
    return suggestion && suggestion->searchField() == property && suggestion->matchString() == value;
}

} // namespace vozurive
