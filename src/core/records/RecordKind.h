#pragma once

#include <QString>
#include <optional>

namespace vozurive {

// The two kinds of record the service describes in detail.
enum class RecordKind { doctor, location };

// "doctor" or "location": the word pages, links and vCard identifiers use for the kind.
inline QString toString(RecordKind kind)
{
    using namespace Qt::StringLiterals;
    return kind == RecordKind::doctor ? u"doctor"_s : u"location"_s;
}

// The kind whose word (as toString writes it) is `text`; none for any other text.
inline std::optional<RecordKind> recordKindOf(const QString &text)
{
    for (const RecordKind kind : { RecordKind::doctor, RecordKind::location }) {
        if (text == toString(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace vozurive
