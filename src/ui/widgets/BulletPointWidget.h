#pragma once

#include "ui/widgets/Semantics.h"

namespace vozurive {

// A row aligned at the top: a brand-blue dot 10 across (4 units below the row's top), 5 units of
// space, then the content. `padding` units of space left and right, half of it above and below.
// Read as one node labelled `semanticLabel`, or "Bullet Point" without one.
class BulletPointWidget : public Semantics
{
    Q_OBJECT

public:
    BulletPointWidget(QWidget *content, int padding = 0, const QString &semanticLabel = {},
                      QWidget *parent = nullptr);

    static constexpr int dotSize = 10;
    static constexpr int dotTop = 4;
    static constexpr int dotGap = 5;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vozurive
