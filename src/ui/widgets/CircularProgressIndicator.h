#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace vozurive {

// A spinning arc in the brand blue: work is going on and its end is unknown. It only animates
// while it is visible.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressIndicator(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 36, 36 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_spin;
    qreal m_phase = 0;
};

} // namespace vozurive
