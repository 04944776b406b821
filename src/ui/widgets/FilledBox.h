#pragma once

#include "ui/style/Theme.h"

#include <QWidget>

namespace vozurive {

// A plain container painted in one colour. A style sheet would do the same, but it would also
// make every widget inside the container use the much slower style-sheet style. The colour is the
// theme's role, read at each paint, so the box follows the colour scheme.
class FilledBox : public QWidget
{
    Q_OBJECT

public:
    explicit FilledBox(Theme::Role color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Theme::Role m_color;
};

} // namespace vozurive
