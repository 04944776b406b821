/*
 * Picks the content once, in the constructor, from hasData and offstage; nothing switches it
 * later, so a change of either needs a new header. The height follows the same choice: 0 without
 * data, left free for the measuring heading, and fixed to the given value for the pinned one.
 */
#include "ui/widgets/SectionHeader.h"

#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/NamedSectionHeight.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SliverNoOp.h"
#include "ui/widgets/SliverSubHeader.h"

#include <QVBoxLayout>

namespace vozurive {

SectionHeader::SectionHeader(const QString &sectionName, bool hasData, NamedSectionHeight *key, bool offstage,
                             const QString &text, int height, const QString &semanticLabel, QWidget *parent)
    : QWidget(parent)
    , m_sectionName(sectionName)
    , m_text(text)
    , m_semanticLabel(semanticLabel)
    , m_hasData(hasData)
    , m_offstage(offstage)
    , m_height(height)
{
    setObjectName(sectionName);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (!hasData) {
        m_content = offstage ? static_cast<QWidget *>(new BoxNoOp) : new SliverNoOp;
        setFixedHeight(0);
    } else if (offstage) {
        SectionHeading::Options options;
        options.fontSize = 14;
        options.maxLines = 1;
        options.ellipsis = true;
        options.padding = 0;
        options.decoration = BoxDecoration::header();
        options.semanticLabel = semanticLabel;
        m_content = new SectionHeading(text, options);
        // The key is optional; it is attached to the heading itself, not to this wrapper.
        if (key)
            key->attach(m_content);
    } else {
        m_content = makeSubHeader(nullptr);
        setFixedHeight(height);
    }
    box->addWidget(m_content);
}

// Builds from the stored fields, so a copy matches the pinned header. The constructor passes no
// parent because its layout adopts the widget.
SliverSubHeader *SectionHeader::makeSubHeader(QWidget *parent) const
{
    return new SliverSubHeader(m_text, m_height, Theme::color(Theme::headerGreyBlue), 0,
                               BoxDecoration::header(), m_semanticLabel, parent);
}

} // namespace vozurive
