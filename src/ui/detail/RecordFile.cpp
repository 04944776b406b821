/*
 * Turns one doctor or location record into a vCard or a PDF on the given device; the PDF path lays
 * the record out through recordSheet() first, while the vCard path ignores `origin` and `options`.
 */
#include "ui/detail/RecordFile.h"

#include "core/export/VCardWriter.h"
#include "ui/detail/SearchDetailRecord.h"
#include "ui/print/RecordPrinter.h"

#include <QDateTime>

namespace vozurive {

RecordSheet recordSheet(const SearchDetailRecord &record, const SearchOrigin &origin,
                        const SearchOptions *options)
{
    // Read anew on each call, so two sheets of one record can carry different times.
    const QDateTime now = QDateTime::currentDateTime();
    return record.isDoctor() ? RecordSheet::fromDoctor(record.doctor(), origin, now, options)
                             : RecordSheet::fromLocation(record.location(), origin, now, options);
}

bool writeRecordFile(RecordFile file, const SearchDetailRecord &record, const SearchOrigin &origin,
                     const SearchOptions *options, QIODevice *device, QString *error)
{
    if (file == RecordFile::contactCard) {
        VCardWriter writer;
        // The writer's error string is copied out even after success, so `error` must not be null
        // here and loses its earlier text.
        const bool written = record.isDoctor() ? writer.write(record.doctor(), device)
                                               : writer.write(record.location(), device);
        *error = writer.errorString();
        return written;
    }
    return RecordPrinter::writePdf(recordSheet(record, origin, options), device, error);
}

} // namespace vozurive
