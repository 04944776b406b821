#pragma once

#include "core/export/RecordSheet.h"

#include <QString>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPrinter;
class QSizeF;
class QTextDocument;

namespace vozurive {

// Lays a record sheet out as a text document and puts it on paper or into a PDF. The document is
// built with text inserts only: a record's text is never read as markup, so a name like "<b>x</b>"
// prints as written. Pages carry the sheet from the top; a sheet longer than one page gets page
// numbers at the foot of each page.
class RecordPrinter
{
public:
    // The PDF's page: US Letter, portrait, with margins of three quarters of an inch.
    static constexpr qreal marginPoints = 54;

    // The sheet as a document: the title, the subtitle, a rule, each section's heading (styled as a
    // heading) and lines, and the footer.
    static std::unique_ptr<QTextDocument> document(const RecordSheet &sheet);

    // Lays the document out on pages of `page` (in the document's units) and gives their number.
    // The rule and the footer line close the last page with the content: when they would stand
    // alone on a page of their own, the last lines (and the heading of a section of one line)
    // go over with them.
    static int layOut(QTextDocument &document, const QSizeF &page);

    // Prints the sheet with the printer's own page settings (as the print dialog left them). A
    // printer that cannot be started is logged.
    static void print(const RecordSheet &sheet, QPrinter &printer);

    // Writes the sheet as a PDF (Letter, with the sheet's title and the program as creator) to a
    // device the caller opened for writing. False, with the reason in `error` when it is given, when
    // the device is missing, not open for writing or refuses the bytes; nothing is written then
    // unless the device took part of the file.
    static bool writePdf(const RecordSheet &sheet, QIODevice *device, QString *error);

private:
    // Paints the sheet on the device page by page; false with the reason when the device could not
    // be painted on.
    static bool paint(const RecordSheet &sheet, QPagedPaintDevice &device, QString *error);
};

} // namespace vozurive
