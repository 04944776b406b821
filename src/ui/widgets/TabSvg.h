#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vozurive {

// The icon of a tab: an SVG asset drawn 18 units high, scaled to fit, in one colour (the selected
// or the unselected one) that replaces the drawing's own colours. Its accessible name is the
// asset path.
class TabSvg : public QWidget
{
    Q_OBJECT

public:
    TabSvg(const QString &assetPath, const QColor &selectedColor, const QColor &unselectedColor,
           bool selected, QWidget *parent = nullptr);

    const QString &assetPath() const { return m_assetPath; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The colour the icon is drawn in now.
    QColor currentColor() const { return m_selected ? m_selectedColor : m_unselectedColor; }

    static constexpr int iconHeight = 18;

    // The asset drawn at the size (logical pixels), in the one colour.
    static QImage tinted(const QString &assetPath, const QSize &size, const QColor &color,
                         qreal devicePixelRatio);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    QColor m_selectedColor;
    QColor m_unselectedColor;
    bool m_selected;
};

} // namespace vozurive
