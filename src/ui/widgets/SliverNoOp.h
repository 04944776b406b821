#pragma once

#include <QWidget>

namespace vozurive {

// The empty piece of a scrolling list of sections: it holds nothing and takes no room, standing
// where a header or section shows nothing so that the list keeps its kind.
class SliverNoOp : public QWidget
{
    Q_OBJECT

public:
    explicit SliverNoOp(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(0);
    }
};

} // namespace vozurive
