#pragma once

#include "core/records/RecordKind.h"

#include <QString>
#include <optional>

namespace vozurive {

// A link to one doctor or one care location: vozurive:doctor/<ID> or vozurive:location/<ID>. A link is a
// kind and an ID and nothing else; every value of this class holds an ID that passed idError().
class RecordLink
{
public:
    static constexpr qsizetype maxIdLength = 64;

    struct Result;

    // Accepts exactly vozurive:doctor/<ID> or vozurive:location/<ID> (the scheme in any case, the ID
    // possibly percent-encoded) and refuses everything else with a message.
    static Result parse(const QString &text);

    // A link to the record, or none when the ID is not a plain ID.
    static std::optional<RecordLink> make(RecordKind kind, const QString &id);

    // Why the text is not a plain ID (1 to 64 ASCII letters, digits, '-', '_' or '.', and not made of
    // dots alone), or the empty text when it is one.
    static QString idError(const QString &id);

    RecordKind kind() const { return m_kind; }
    const QString &id() const { return m_id; }

    // vozurive:<kind>/<ID>, the ID percent-encoded.
    QString toString() const;

    friend bool operator==(const RecordLink &, const RecordLink &) = default;

private:
    RecordLink(RecordKind kind, QString id);

    RecordKind m_kind;
    QString m_id;
};

struct RecordLink::Result
{
    std::optional<RecordLink> link; // the link, when the text was one
    QString error; // why it was refused, otherwise
};

} // namespace vozurive
