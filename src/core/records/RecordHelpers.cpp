#include "core/records/RecordHelpers.h"

using namespace Qt::StringLiterals;

namespace vozurive::records {

std::optional<QDateTime> optionalDateTime(const Json &object, std::string_view key,
                                          std::source_location where)
{
    const std::optional<QString> text = json::optionalText(object, key, where);
    if (!text)
        return std::nullopt;
    const QDateTime dateTime = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        throw JsonReadError(u'"' + QString::fromUtf8(key.data(), qsizetype(key.size()))
                                + u"\": expected an ISO 8601 date-time, got "_qs
                                + json::describe(object.at(std::string(key))),
                            where);
    return dateTime.toUTC();
}

Json dateTimeToJson(const std::optional<QDateTime> &dateTime)
{
    if (!dateTime)
        return nullptr;
    return dateTime->toUTC().toString(Qt::ISODateWithMs).toStdString();
}

QString paddedId(const std::optional<QString> &id)
{
    return id.value_or(u"null"_s).rightJustified(5, u' ');
}

} // namespace vozurive::records
