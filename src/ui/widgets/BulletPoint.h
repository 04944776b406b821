#pragma once

#include "ui/widgets/BulletPointWidget.h"

namespace vozurive {

class TextBlock;

// A bullet point whose content is the text in black at size 12, read as the text itself.
class BulletPoint : public BulletPointWidget
{
    Q_OBJECT

public:
    explicit BulletPoint(const QString &text, int padding = 0, QWidget *parent = nullptr);

    QString text() const;
};

} // namespace vozurive
