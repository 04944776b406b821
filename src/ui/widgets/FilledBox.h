#pragma once

#include <QColor>
#include <QWidget>

namespace vozurive {

// A plain container painted in one colour. A style sheet would do the same, but it would also
// make every widget inside the container use the much slower style-sheet style.
class FilledBox : public QWidget
{
    Q_OBJECT

public:
    explicit FilledBox(const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace vozurive
