#pragma once

#include <QString>
#include <QWidget>

namespace vozurive {

class NamedSectionHeight;
class SliverSubHeader;

// The header of one section of a detail screen. Without data it shows nothing (an empty box while
// measuring, an empty sliver otherwise). While measuring it is a one-line section heading with the
// header decoration that carries the measuring key; otherwise a pinned sub-header of the given
// height. The section name identifies the header and is not shown.
class SectionHeader : public QWidget
{
    Q_OBJECT

public:
    SectionHeader(const QString &sectionName, bool hasData, NamedSectionHeight *key, bool offstage,
                  const QString &text, int height, const QString &semanticLabel = {},
                  QWidget *parent = nullptr);

    const QString &sectionName() const { return m_sectionName; }
    const QString &text() const { return m_text; }
    const QString &semanticLabel() const { return m_semanticLabel; }
    bool hasData() const { return m_hasData; }
    // True when the header is a pinned header of a scrolling list (display pass with data).
    bool isPinned() const { return m_hasData && !m_offstage; }
    // What the header shows: BoxNoOp, SliverNoOp, SectionHeading or SliverSubHeader.
    QWidget *content() const { return m_content; }

    // A copy of the pinned header, for the top of the scrolling list.
    SliverSubHeader *makeSubHeader(QWidget *parent) const;

private:
    QString m_sectionName;
    QString m_text;
    QString m_semanticLabel;
    bool m_hasData;
    bool m_offstage;
    int m_height;
    QWidget *m_content;
};

} // namespace vozurive
