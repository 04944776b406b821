#pragma once

#include "core/export/RecordSheet.h"

#include <QString>

class QIODevice;

namespace vozurive {

class SearchDetailRecord;
class SearchOptions;
struct SearchOrigin;

// The files a record is written to: its contact card (vCard) and its printed sheet as a PDF.
enum class RecordFile { contactCard, pdf };

// The record on paper, printed now for `origin`, with headings from `options` when given.
RecordSheet recordSheet(const SearchDetailRecord &record, const SearchOrigin &origin,
                        const SearchOptions *options);

// Writes the record's file to `device`, which the caller opened and commits; false, with `error`
// set, when it could not. The PDF is recordSheet() of the record.
bool writeRecordFile(RecordFile file, const SearchDetailRecord &record, const SearchOrigin &origin,
                     const SearchOptions *options, QIODevice *device, QString *error);

} // namespace vozurive
