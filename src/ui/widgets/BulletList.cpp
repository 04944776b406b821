/*
 * Stacks the points without gaps, left-aligned so that each keeps its own width; an empty list
 * leaves an empty column.
 */
#include "ui/widgets/BulletList.h"

#include "ui/widgets/BulletPoint.h"

#include <QVBoxLayout>

namespace vozurive {

BulletList::BulletList(const QStringList &texts, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString &text : texts)
        column->addWidget(new BulletPoint(text, 2), 0, Qt::AlignLeft);
}

} // namespace vozurive
