#pragma once

#include <QString>

namespace vozurive {

// The two kinds of record the service describes in detail.
enum class RecordKind { doctor, location };

// "doctor" or "location": the word pages, links and vCard identifiers use for the kind.
inline QString toString(RecordKind kind)
{
    using namespace Qt::StringLiterals;
    return kind == RecordKind::doctor ? u"doctor"_s : u"location"_s;
}

} // namespace vozurive
