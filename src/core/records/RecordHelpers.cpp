/*
 * Reads and writes the date-times of the records and pads identifiers for trace lines.
 * optionalDateTime() lets Qt parse the text first and turns to extendedForm() only when that
 * fails, because Qt's ISO format wants the separators that basic form leaves out. Date-times are
 * in UTC both when read and when written.
 */
#include "core/records/RecordHelpers.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vozurive::records {

namespace {

// An ISO 8601 date or date-time in basic form (20240115T173000Z, 20240115T173000.250+0100,
// 20240115T1730-08, 20240115) rewritten in extended form; none when the text is not in basic form.
std::optional<QString> extendedForm(const QString &text)
{
    static const QRegularExpression basic(
        u"^(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(?:(\\d{2})([.,]\\d{1,9})?)?(Z|[+-]\\d{2}(?:\\d{2})?)?)?$"_s);
    const QRegularExpressionMatch match = basic.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString extended = match.captured(1) + u'-' + match.captured(2) + u'-' + match.captured(3);
    if (match.capturedLength(4) == 0)
        return extended;
    extended += u'T' + match.captured(4) + u':' + match.captured(5) + u':'
        + (match.capturedLength(6) ? match.captured(6) : u"00"_s);
    // The separator is dropped and three digits are kept: ",25" becomes ".250" and ".123456"
    // becomes ".123".
    if (match.capturedLength(7))
        extended += u'.' + match.captured(7).mid(1, 3).leftJustified(3, u'0');
    // +0100 becomes +01:00 and -08 becomes -08:00; Z or an empty zone is added as it is.
    const QString zone = match.captured(8);
    if (zone.size() == 5)
        extended += zone.left(3) + u':' + zone.mid(3);
    else if (zone.size() == 3)
        extended += zone + u":00"_s;
    else
        extended += zone;
    return extended;
}

} // namespace

std::optional<QDateTime> optionalDateTime(json::Value object, std::string_view key, SourceLocation where)
{
    const std::optional<QString> text = json::optionalText(object, key, where);
    if (!text)
        return std::nullopt;
    QDateTime dateTime = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!dateTime.isValid()) {
        if (const std::optional<QString> extended = extendedForm(*text))
            dateTime = QDateTime::fromString(*extended, Qt::ISODateWithMs);
    }
    if (!dateTime.isValid())
        throw JsonReadError(u'"' + QString::fromUtf8(key.data(), qsizetype(key.size()))
                                + u"\": expected an ISO 8601 date-time, got "_qs
                                + json::describe(*object.find(key)),
                            where);
    // A text without a zone was parsed as local time, so its result depends on the machine's time
    // zone.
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
    // An id of "42" gets three blanks in front and "null" gets one; an id longer than five
    // characters is not cut.
    return id.value_or(u"null"_s).rightJustified(5, u' ');
}

} // namespace vozurive::records
