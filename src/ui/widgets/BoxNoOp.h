#pragma once

#include <QWidget>

namespace vozurive {

// An empty box of size 0 by 0, standing where a section or header shows nothing.
class BoxNoOp : public QWidget
{
    Q_OBJECT

public:
    explicit BoxNoOp(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(0, 0);
    }
};

} // namespace vozurive
