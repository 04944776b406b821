#pragma once

#include "ui/widgets/SectionHeading.h"

namespace vozurive {

// The header of a section in a scrolling list, of a fixed height: a one-line heading of the text
// (size 14, overflow visible) with the given padding and decoration on the background colour,
// filling the header. A pinned-header scroll area keeps it at the top while its section scrolls
// beneath it.
class SliverSubHeader : public SectionHeading
{
    Q_OBJECT

public:
    SliverSubHeader(const QString &text, int height, const QColor &background, int padding,
                    const std::optional<BoxDecoration> &decoration, const QString &semanticLabel,
                    QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
};

} // namespace vozurive
