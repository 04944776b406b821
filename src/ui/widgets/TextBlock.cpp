#include "ui/widgets/TextBlock.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace vozurive {

namespace {

// A text block is read as static text named by its text (the toolkit would read a plain widget as
// a nameless filler).
QAccessibleInterface *textBlockFactory(const QString &className, QObject *object)
{
    auto *block = qobject_cast<TextBlock *>(object);
    if (block && className == QLatin1String(object->metaObject()->className()))
        return new QAccessibleWidget(block, QAccessible::StaticText);
    return nullptr;
}

} // namespace

TextBlock::TextBlock(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(textBlockFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setText(text);
}

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    refresh();
}

void TextBlock::setMaxLines(int maxLines)
{
    m_maxLines = maxLines;
    refresh();
}

void TextBlock::setElide(bool elide)
{
    m_elide = elide;
    refresh();
}

void TextBlock::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor TextBlock::color() const
{
    return m_color.value_or(palette().color(QPalette::WindowText));
}

void TextBlock::setLineHeight(qreal factor)
{
    m_lineHeight = factor;
    refresh();
}

qreal TextBlock::lineSpacing() const
{
    const QFontMetricsF metrics(font());
    if (m_lineHeight > 0)
        return std::ceil(QFontInfo(font()).pixelSize() * m_lineHeight);
    return std::ceil(metrics.lineSpacing());
}

QStringList TextBlock::linesFor(int width) const
{
    // Layouts ask for the same few widths again and again (the natural width for the size hint,
    // the width the surrounding layout would like, the width it gives), and painting asks once
    // more: shaping the text is the costly part, so the last answers are kept until the text or
    // its look changes.
    for (const LaidOutLines &laidOut : m_laidOut) {
        if (laidOut.width == width)
            return laidOut.lines;
    }
    LaidOutLines &slot = m_laidOut[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % m_laidOut.size();
    slot = { width, layOutLines(width) };
    return slot.lines;
}

qreal TextBlock::widestParagraph() const
{
    if (!m_widest) {
        const QFontMetricsF metrics(font());
        qreal widest = 0;
        for (const QString &paragraph : m_text.split(u'\n'))
            widest = qMax(widest, metrics.horizontalAdvance(paragraph));
        m_widest = widest;
    }
    return *m_widest;
}

QStringList TextBlock::layOutLines(int width) const
{
    // Most blocks hold one short line: when it fits, there is nothing to break.
    if (!m_text.isEmpty() && !m_text.contains(u'\n') && width >= std::ceil(widestParagraph()))
        return { m_text };
    QStringList lines;
    const qreal available = qMax(1, width);
    const QFontMetricsF metrics(font());
    const QStringList paragraphs = m_text.split(u'\n');
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs.at(p), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(available);
            lines.append(paragraphs.at(p).mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        if (paragraphs.at(p).isEmpty())
            lines.append(QString());
    }
    if (m_maxLines > 0 && lines.size() > m_maxLines) {
        // Everything after the last shown line is cut; with elide the cut is marked by "…".
        QStringList rest = lines.mid(m_maxLines - 1);
        for (QString &piece : rest)
            piece = piece.trimmed();
        lines = lines.mid(0, m_maxLines);
        if (m_elide) {
            const QString joined = rest.join(u' ');
            QString cut = metrics.elidedText(joined, Qt::ElideRight, available);
            if (cut == joined) // the rest fits on the line: still mark that text was left out
                cut = metrics.elidedText(rest.first() + u'\u2026', Qt::ElideRight, available);
            lines.last() = cut;
        }
    } else if (m_elide) {
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, available);
    }
    return lines;
}

int TextBlock::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int lines = int(linesFor(width - margins.left() - margins.right()).size());
    return int(std::ceil(lines * lineSpacing())) + margins.top() + margins.bottom();
}

QSize TextBlock::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = int(std::ceil(widestParagraph())) + margins.left() + margins.right() + 1;
    return { width, heightForWidth(width) };
}

QSize TextBlock::minimumSizeHint() const
{
    return { 0, int(std::ceil(lineSpacing())) };
}

void TextBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const qreal spacing = lineSpacing();
    // Each line's text sits centred in its line box, as with a line height factor.
    const qreal baselineOffset = (spacing - metrics.height()) / 2 + metrics.ascent();
    qreal y = area.top();
    for (const QString &line : linesFor(area.width())) {
        painter.drawText(QPointF(area.left(), y + baselineOffset), line);
        y += spacing;
    }
}

void TextBlock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        refresh();
    QWidget::changeEvent(event);
}

void TextBlock::refresh()
{
    m_laidOut = {};
    m_widest.reset();
    updateGeometry();
    update();
}

} // namespace vozurive
