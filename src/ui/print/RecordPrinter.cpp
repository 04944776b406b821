#include "ui/print/RecordPrinter.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "ui/style/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Sizes in points, so that they read the same on every printer.
constexpr qreal titlePoints = 20;
constexpr qreal subtitlePoints = 11;
constexpr qreal headingPoints = 12.5;
constexpr qreal bodyPoints = 10.5;
constexpr qreal footerPoints = 8.5;

QFont printFont(qreal points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    // Roboto as on the screen where it is installed; DejaVu Sans covers what Roboto lacks.
    font.setFamilies({ u"Roboto"_s, u"DejaVu Sans"_s });
    font.setPointSizeF(points);
    font.setWeight(weight);
    // Any letter spacing turns the shaper's ligatures off (Qt 6.4 has no switch of its own): "Office"
    // stays six letters that a search in the PDF, or text copied out of it, finds. 0.05 px is about
    // the smallest spacing Qt keeps (its fixed-point 1/64 px); nothing a reader can see.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return font;
}

// Paper is white whatever the window's scheme: a sheet is printed in the light one.
QColor paperColour(Theme::Role role)
{
    return Theme::color(Theme::valueOf(role, Theme::Scheme::light));
}

QTextCharFormat textFormat(qreal points, QFont::Weight weight, Theme::Role colour)
{
    QTextCharFormat format;
    format.setFont(printFont(points, weight));
    format.setForeground(paperColour(colour));
    return format;
}

// Margins in the document's pixels (96 a inch); the layout scales them to the printer.
QTextBlockFormat blockFormat(qreal top, qreal bottom, qreal left = 0)
{
    QTextBlockFormat format;
    format.setTopMargin(top);
    format.setBottomMargin(bottom);
    format.setLeftMargin(left);
    return format;
}

// An empty block drawn as a thin rule across the page.
void insertRule(QTextCursor &cursor, qreal top, qreal bottom)
{
    QTextBlockFormat rule = blockFormat(top, bottom);
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    rule.setLineHeight(1, QTextBlockFormat::FixedHeight);
    cursor.insertBlock(rule, textFormat(2, QFont::Normal, Theme::outlineGrey));
}

QPageLayout letterLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(RecordPrinter::marginPoints, RecordPrinter::marginPoints,
                                 RecordPrinter::marginPoints, RecordPrinter::marginPoints),
                       QPageLayout::Point);
}

// The page a line of `block` starts on, once the document is laid out on pages `pageHeight` high.
int pageOfLine(const QTextDocument &document, const QTextBlock &block, int line, qreal pageHeight)
{
    const QRectF place = document.documentLayout()->blockBoundingRect(block);
    return int((place.top() + block.layout()->lineAt(line).y()) / pageHeight);
}

} // namespace

int RecordPrinter::layOut(QTextDocument &document, const QSizeF &page)
{
    document.setPageSize(page);
    const int pages = document.pageCount();
    // The document ends with the last content block, the rule and the footer.
    const QTextBlock footer = document.lastBlock();
    const QTextBlock content = footer.previous().previous();
    if (pages < 2 || !content.isValid() || content.layout()->lineCount() == 0)
        return pages;
    const int lastContentPage =
        pageOfLine(document, content, content.layout()->lineCount() - 1, page.height());
    if (pageOfLine(document, footer, 0, page.height()) == lastContentPage)
        return pages;
    // A heading never ends a page above its only line.
    const QTextBlock heading = content.previous();
    const QTextBlock first = heading.blockFormat().headingLevel() == 2 ? heading : content;
    QTextCursor cursor(first);
    QTextBlockFormat format = first.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
    return document.pageCount();
}

std::unique_ptr<QTextDocument> RecordPrinter::document(const RecordSheet &sheet)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultFont(printFont(bodyPoints));

    const QTextCharFormat title = textFormat(titlePoints, QFont::Bold, Theme::brandBlue);
    const QTextCharFormat subtitle = textFormat(subtitlePoints, QFont::Normal, Theme::secondaryText);
    const QTextCharFormat heading = textFormat(headingPoints, QFont::Bold, Theme::brandBlue);
    const QTextCharFormat body = textFormat(bodyPoints, QFont::Normal, Theme::strongText);
    const QTextCharFormat footer = textFormat(footerPoints, QFont::Normal, Theme::secondaryText);

    QTextCursor cursor(document.get());
    QTextBlockFormat titleBlock = blockFormat(0, 2);
    titleBlock.setHeadingLevel(1);
    cursor.setBlockFormat(titleBlock);
    cursor.setBlockCharFormat(title);
    cursor.insertText(sheet.title(), title);
    cursor.insertBlock(blockFormat(0, 0), subtitle);
    cursor.insertText(sheet.subtitle(), subtitle);
    insertRule(cursor, 6, 2);

    for (const RecordSheet::Section &section : sheet.sections()) {
        QTextBlockFormat headingBlock = blockFormat(12, 3);
        headingBlock.setHeadingLevel(2);
        // A heading stays on the page of its first line.
        headingBlock.setNonBreakableLines(true);
        cursor.insertBlock(headingBlock, heading);
        cursor.insertText(section.heading, heading);
        for (const QString &line : section.lines) {
            cursor.insertBlock(blockFormat(0, 2, 12), body);
            cursor.insertText(line, body);
        }
    }

    insertRule(cursor, 16, 2);
    cursor.insertBlock(blockFormat(0, 0), footer);
    cursor.insertText(sheet.footer(), footer);
    return document;
}

bool RecordPrinter::paint(const RecordSheet &sheet, QPagedPaintDevice &device, QString *error)
{
    const std::unique_ptr<QTextDocument> document = RecordPrinter::document(sheet);
    QPainter painter;
    if (!painter.begin(&device)) {
        *error = u"The printer could not be started"_s;
        return false;
    }
    // Laid out with the device's metrics, in its pixels: the painter's origin is the corner of the
    // printable area inside the margins.
    document->documentLayout()->setPaintDevice(&device);
    const QFont numberFont = printFont(footerPoints);
    const qreal numberHeight = QFontMetricsF(numberFont, &device).height();
    const QSizeF page(device.width(), std::max(1.0, device.height() - 2 * numberHeight));
    const int pages = layOut(*document, page);
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !device.newPage()) {
            *error = u"The printer could not start page "_s + QString::number(index + 1);
            painter.end();
            return false;
        }
        const QRectF shown(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line the layout moved to the next page starts exactly at this page's end: a clip that
        // stops short of it keeps it off this page, where it would be invisible but still in the text.
        context.clip = shown.adjusted(0, 0, 0, -0.5);
        context.palette.setColor(QPalette::Text, paperColour(Theme::strongText));
        document->documentLayout()->draw(&painter, context);
        painter.restore();
        if (pages > 1) {
            painter.setFont(numberFont);
            painter.setPen(paperColour(Theme::secondaryText));
            painter.drawText(QRectF(0, device.height() - numberHeight, page.width(), numberHeight),
                             Qt::AlignRight | Qt::AlignBottom, u"Page %1 of %2"_s.arg(index + 1).arg(pages));
        }
    }
    painter.end();
    return true;
}

void RecordPrinter::print(const RecordSheet &sheet, QPrinter &printer)
{
    QString error;
    if (!paint(sheet, printer, &error))
        clog().error(u"Printing "_s + sheet.title() + u" failed: "_s + error, VozuriveError(error));
}

bool RecordPrinter::writePdf(const RecordSheet &sheet, QIODevice *device, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!device)
        return fail(u"There is no file to write the PDF to"_s);
    if (!device->isOpen() || !device->isWritable())
        return fail(u"The file is not open for writing"_s);

    // Made whole in memory first, so that a failure while painting leaves the device untouched and a
    // device that refuses bytes is noticed (the PDF writer does not check its writes).
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(letterLayout());
        writer.setResolution(600);
        writer.setTitle(sheet.title());
        writer.setCreator(u"Vozurive"_s);
        QString reason;
        if (!paint(sheet, writer, &reason))
            return fail(reason);
    }
    const QByteArray &bytes = pdf.data();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = device->write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = device->errorString();
            return fail(reason.isEmpty() || reason == u"Unknown error"_s ? u"The file took no more bytes"_s
                                                                         : reason);
        }
        written += count;
    }
    return true;
}

} // namespace vozurive
