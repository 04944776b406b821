/*
 * Applies the options once, while constructing; afterwards only the text block and the decoration
 * are kept. The block draws the words as a child widget, on top of the decoration that
 * paintEvent() draws.
 */
#include "ui/widgets/SectionHeading.h"

#include "ui/widgets/TextBlock.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vozurive {

SectionHeading::SectionHeading(const QString &text, const Options &options, QWidget *parent)
    : Semantics(parent)
    , m_text(new TextBlock(text))
    , m_decoration(options.decoration)
{
    setLabel(options.semanticLabel.isEmpty() ? text : options.semanticLabel);
    // Without this the text block could be read as a second node inside the heading.
    setExcludeSemantics(true);
    setHeading(true);
    m_text->setFont(sectionHeadingStyle(options.fontSize));
    m_text->setMaxLines(options.maxLines);
    m_text->setElide(options.ellipsis);
    auto *box = new QVBoxLayout(this);
    // The halves are integer divisions: padding 5 gives 5 at the sides and 2 above and below.
    box->setContentsMargins(options.padding, options.padding / 2, options.padding, options.padding / 2);
    box->setSpacing(0);
    // Equal stretches above and below keep the text centred when the box is taller than it.
    box->addStretch(1);
    box->addWidget(m_text);
    box->addStretch(1);
}

SectionHeading::SectionHeading(const QString &text, QWidget *parent)
    : SectionHeading(text, Options {}, parent)
{ }

QString SectionHeading::text() const
{
    return m_text->text();
}

QFont SectionHeading::sectionHeadingStyle(qreal fontSize)
{
    return Theme::font(fontSize, QFont::Bold);
}

void SectionHeading::paintEvent(QPaintEvent *)
{
    if (!m_decoration)
        return;
    QPainter painter(this);
    m_decoration->paint(painter, QRectF(rect()));
}

} // namespace vozurive
