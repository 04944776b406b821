/*
 * Checks how a RecordSheet turns into a text document and then into a PDF. Sheets come from JSON
 * fixtures with a fixed print time; the tests read the blocks of RecordPrinter::document, the
 * pages that layOut makes and the bytes that writePdf sends to a device. To check the text of a
 * PDF, the bytes from pdfOf go through pdfText, which runs an external program, and a test that
 * gets no text back is skipped. Tests share no changing state: one that needs unusual data alters
 * its own copy of the fixture.
 */
#include "core/export/RecordSheet.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "support/Fixtures.h"
#include "support/ParsedJson.h"
#include "ui/print/RecordPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace vozurive;
using namespace Qt::StringLiterals;

namespace {

// Fixed and in UTC, so that the footer's date does not depend on when or where the tests run;
// longSheetsGoOverPages looks for it as "Printed March 5, 2024".
const QDateTime printedAt(QDate(2024, 3, 5), QTime(15, 4), Qt::UTC);

// Returns a value, so a test may overwrite fields before it passes the detail to doctorSheet
// without changing what another test sees.
Json doctorDetail()
{
    return test::fixtureJson(u"records/doctor-detail.json"_s)["detail"];
}

// The empty SearchOrigin is what makes the sheet report the default search location, the text that
// pdfReadsBack expects.
RecordSheet doctorSheet(Json detail = doctorDetail())
{
    return RecordSheet::fromDoctor(Doctor::fromDetailJson(test::parsed(detail)), SearchOrigin(), printedAt);
}

RecordSheet locationSheet()
{
    const Json detail = test::fixtureJson(u"records/location-detail.json"_s)["detail"];
    // Unlike the doctor's sheet this one has an origin of its own, longitude first and then
    // latitude.
    return RecordSheet::fromLocation(Location::fromDetailJson(test::parsed(detail)),
                                     SearchOrigin { -118.3531, 33.9617, u"Inglewood, CA 90301"_s },
                                     printedAt);
}

// The text of a PDF as pdftotext reads it, or an empty text with the reason in `why`.
QString pdfText(const QByteArray &pdf, QString *why)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty()) {
        *why = u"pdftotext (poppler-utils, installed by scripts/bootstrap) is not installed"_s;
        return {};
    }
    QTemporaryDir folder;
    QFile file(folder.filePath(u"sheet.pdf"_s));
    // A short write counts as a failure too, since pdftotext would otherwise read a cut-off PDF.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        *why = u"the PDF could not be kept for pdftotext"_s;
        return {};
    }
    // Closing flushes what QFile still buffers; the other process opens the file by name and sees
    // only what has reached it.
    file.close();
    QProcess process;
    // The last argument, a dash, sends the text to standard output instead of a file beside the
    // PDF, and the encoding matches the fromUtf8 below.
    process.start(pdftotext, { u"-enc"_s, u"UTF-8"_s, file.fileName(), u"-"_s });
    // waitForFinished is also false when the program did not start or ran over 30 seconds, so the
    // exit code is looked at only after it has ended.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        *why = u"pdftotext failed: "_s + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray pdfOf(const RecordSheet &sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // A failure is only logged here; the caller notices it from the bytes, which then do not make
    // a whole PDF.
    if (!RecordPrinter::writePdf(sheet, &buffer, &error))
        qWarning("writePdf failed: %s", qPrintable(error));
    return buffer.data();
}

} // namespace

class tst_RecordPrinter : public QObject
{
    Q_OBJECT

private slots:
    // The document holds the sheet in order: title, subtitle, each heading and its lines, footer.
    void documentHoldsTheSections_data()
    {
        QTest::addColumn<bool>("doctor");
        QTest::newRow("doctor") << true;
        QTest::newRow("location") << false;
    }

    void documentHoldsTheSections()
    {
        QFETCH(bool, doctor);
        const RecordSheet sheet = doctor ? doctorSheet() : locationSheet();
        // The expected list below is built from the sheet itself, so the test pins the order and
        // completeness of the blocks and not the wording of the fixture.
        const std::unique_ptr<QTextDocument> document = RecordPrinter::document(sheet);
        QStringList expected { sheet.title(), sheet.subtitle() };
        for (const RecordSheet::Section &section : sheet.sections())
            expected << section.heading << section.lines;
        expected << sheet.footer();
        QStringList blocks;
        QList<int> headingLevels;
        // Texts and heading levels are collected side by side, so that one index serves both
        // lists. Both skip the empty blocks, or the indexes would drift apart.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // The rules are empty blocks.
            if (block.text().isEmpty())
                continue;
            blocks << block.text();
            headingLevels << block.blockFormat().headingLevel();
        }
        QCOMPARE(blocks, expected);
        QCOMPARE(headingLevels.first(), 1);
        for (const RecordSheet::Section &section : sheet.sections()) {
            // The block after a heading must be at level 0, plain text. A heading without lines
            // would be followed by the next heading or the footer.
            const qsizetype index = blocks.indexOf(section.heading);
            QCOMPARE(headingLevels.at(index), 2);
            QCOMPARE(headingLevels.at(index + 1), 0);
        }
        // toPlainText ends each block with a newline, so this match shows that the heading fills
        // its block to the end.
        QVERIFY(document->toPlainText().contains(u"Contact Information\n"_s));
    }

    // A name that looks like markup prints as written: one fragment of text, not bold, no tags lost.
    void recordTextIsNeverMarkup()
    {
        Json detail = doctorDetail();
        // Read as markup, this would lose its tags, turn "&amp;" into "&" and add an image that
        // points at a local file.
        detail["name"]["whole_name"] = "<b>x</b> <img src=\"file:///etc/passwd\"> &amp;";
        detail["insurances"] = { "<i>Plan</i>" };
        const std::unique_ptr<QTextDocument> document = RecordPrinter::document(doctorSheet(detail));
        const QTextBlock title = document->begin();
        QCOMPARE(title.text(), u"<b>x</b> <img src=\"file:///etc/passwd\"> &amp;"_s);
        // Qt starts a new fragment wherever the character format changes. A bold "x" followed by
        // plain text would give at least two.
        int fragments = 0;
        for (auto it = title.begin(); !it.atEnd(); ++it) {
            ++fragments;
            QVERIFY(!it.fragment().charFormat().isImageFormat());
        }
        QCOMPARE(fragments, 1);
        QVERIFY(document->toPlainText().contains(u"\n<i>Plan</i>\n"_s));
        // toHtml escapes literal text, so the title's own tag comes out as "&lt;img"; an unescaped
        // one could come only from a real image in the document.
        QVERIFY(!document->toHtml().contains(u"<img"_s));
    }

    // The PDF is a PDF whose text reads back whole: the name (accents and all), a number in its
    // display form, a heading and the footer.
    void pdfReadsBack()
    {
        Json detail = doctorDetail();
        detail["name"]["whole_name"] = "Zoë Núñez, MD";
        // The country code and brackets are there to be dropped: this has to print as
        // 562-555-0100.
        detail["contact_info"]["phone_number"] = "+1 (562) 555-0100";
        detail["contact_info"]["provider_phone_number"] = "562-555-0177";
        const QByteArray pdf = pdfOf(doctorSheet(detail));
        QVERIFY(pdf.startsWith("%PDF-"));
        // Trimmed because a line end may follow the end marker.
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QString why;
        const QString text = pdfText(pdf, &why);
        // The checks of the PDF's first and last bytes have already run, so they count even where
        // the text cannot be read.
        if (text.isEmpty())
            QSKIP(qPrintable(why));
        for (const QString &expected :
             { u"Zoë Núñez, MD"_s, u"Doctor · P-1001"_s, u"Contact Information"_s, u"Primary: 562-555-0100"_s,
               u"Doctor Office: 562-555-0177"_s, u"Rating 4.0 of 5 (12 ratings)"_s,
               u"Medical School: Valley School of Medicine"_s,
               u"Search location: Long Beach, CA (default search location)"_s })
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in:\n"_s + text));
    }

    // A sheet longer than a page goes on over pages; every line is on exactly one of them.
    void longSheetsGoOverPages()
    {
        Json detail = doctorDetail();
        detail["insurances"] = Json::array();
        // Numbers from 1000 to 1089 all have four digits, so no name is the start of another. With
        // plain counting, "Health Plan 1" would also be found in "Health Plan 10" and spoil the
        // count below.
        for (int i = 0; i < 90; ++i)
            detail["insurances"].push_back("Health Plan " + std::to_string(1000 + i));
        const QByteArray pdf = pdfOf(doctorSheet(detail));
        QString why;
        const QString text = pdfText(pdf, &why);
        if (text.isEmpty())
            QSKIP(qPrintable(why));
        // The total comes from the first page's own label and is then used to find the last page's
        // label: a total of 3 asks for "Page 3 of 3".
        const QRegularExpressionMatch pages = QRegularExpression(u"Page 1 of (\\d+)"_s).match(text);
        QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() >= 2, qPrintable(text));
        QVERIFY(text.contains(u"Page "_s + pages.captured(1) + u" of "_s + pages.captured(1)));
        for (int i = 0; i < 90; ++i) {
            const QString line = u"Health Plan "_s + QString::number(1000 + i);
            QVERIFY2(text.count(line) == 1, qPrintable(line));
        }
        // The footer belongs to the end of the sheet and is not repeated on each page as the page
        // label is.
        QCOMPARE(text.count(u"Printed March 5, 2024"_s), 1);
    }

    // However long the sheet, its last page holds more than the rule and the footer line: sheets
    // one line longer each meet every place where the footer would fall over a page's end.
    void theFooterNeverStandsAloneOnAPage()
    {
        // A small page, so that few added lines are enough to move the footer across a page's end.
        const QSizeF page(600, 400);
        // The pages on which the last content line and the footer line start.
        const auto lastPages = [&page](const QTextDocument &document) {
            const auto pageOf = [&](const QTextBlock &block, int line) {
                const QRectF place = document.documentLayout()->blockBoundingRect(block);
                return int((place.top() + block.layout()->lineAt(line).y()) / page.height());
            };
            const QTextBlock footer = document.lastBlock();
            // Two steps back, because the block just before the footer is the empty one that holds
            // the rule.
            const QTextBlock content = footer.previous().previous();
            // The last line of the content is measured, not its first, since a wrapped block can
            // begin on one page and end on the next.
            return std::pair(pageOf(content, content.layout()->lineCount() - 1), pageOf(footer, 0));
        };
        int footerWouldStandAlone = 0;
        for (int plans = 0; plans < 40; ++plans) {
            Json detail = doctorDetail();
            detail["insurances"] = Json::array();
            for (int i = 0; i < plans; ++i)
                detail["insurances"].push_back("Health Plan " + std::to_string(1000 + i));
            const RecordSheet sheet = doctorSheet(detail);
            const std::unique_ptr<QTextDocument> plain = RecordPrinter::document(sheet);
            // Setting the page size alone lets Qt break the pages where they fall. This plain copy
            // shows where the footer would land without layOut.
            plain->setPageSize(page);
            const auto [plainContent, plainFooter] = lastPages(*plain);
            if (plainContent != plainFooter)
                ++footerWouldStandAlone;

            const std::unique_ptr<QTextDocument> document = RecordPrinter::document(sheet);
            const int pages = RecordPrinter::layOut(*document, page);
            const auto [content, footer] = lastPages(*document);
            QVERIFY2(content == footer, qPrintable(u"%1 plans: a page holds only the footer"_s.arg(plans)));
            // layOut returns a count while lastPages counts from zero, so a footer on the last of
            // 3 pages has index 2.
            QCOMPARE(footer, pages - 1);
            QCOMPARE(document->lastBlock().text(), sheet.footer());
            // layOut may move blocks but must not add, drop or change text.
            QCOMPARE(document->toPlainText(), plain->toPlainText());
        }
        // The sheets did meet the fault: laid out plainly, some ended with the footer alone.
        QVERIFY(footerWouldStandAlone > 0);
    }

    // A device that cannot take the PDF is refused with a reason, and nothing is written to it.
    void unwritableDevicesFail_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("none") << u"none"_s;
        QTest::newRow("not open") << u"closed"_s;
        QTest::newRow("open for reading only") << u"readOnly"_s;
        QTest::newRow("a device that takes no bytes") << u"full"_s;
    }

    void unwritableDevicesFail()
    {
        QFETCH(QString, device);
        QByteArray bytes("kept");
        // The buffer works on an outside byte array, so the test can see after the call whether
        // anything was written over "kept".
        QBuffer buffer(&bytes);
        // Linux lets this device be opened for writing and then fails each write as a full disk
        // would.
        QFile full(u"/dev/full"_s);
        QIODevice *target = &buffer;
        if (device == u"none"_s)
            target = nullptr;
        else if (device == u"readOnly"_s)
            QVERIFY(buffer.open(QIODevice::ReadOnly));
        else if (device == u"full"_s) {
            // Unbuffered, so that the refusal shows at the write itself and not at a later flush.
            if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                QSKIP("/dev/full is not there to refuse bytes");
            target = &full;
        }
        QString error;
        QVERIFY(!RecordPrinter::writePdf(doctorSheet(), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(bytes, QByteArray("kept"));
        // Without a place for the reason it fails all the same.
        QVERIFY(!RecordPrinter::writePdf(doctorSheet(), target, nullptr));
    }
};

// Fonts and text layout need a GUI application object, which this macro creates before it runs the
// tests.
QTEST_MAIN(tst_RecordPrinter)
#include "tst_RecordPrinter.moc"
