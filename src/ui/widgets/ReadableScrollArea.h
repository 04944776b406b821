#pragma once

#include <QScrollArea>

namespace vozurive {

// The scrolling body of a page of text and controls: the content keeps to the readable width,
// centred on a wide window, and Tab moves between the controls (the area itself takes no focus
// and scrolls to the control that has it).
class ReadableScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // Takes `content`, whose width is bounded to the readable width and its margins.
    explicit ReadableScrollArea(QWidget *content, QWidget *parent = nullptr);
};

} // namespace vozurive
