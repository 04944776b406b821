#pragma once

#include <QString>
#include <QWidget>

namespace vozurive {

// An SVG asset drawn at a fixed height, as wide as its proportions ask, in its own colours.
// Decorative: it has no accessible name.
class SvgPicture : public QWidget
{
    Q_OBJECT

public:
    SvgPicture(const QString &assetPath, int height, QWidget *parent = nullptr);

    const QString &assetPath() const { return m_assetPath; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    int m_height;
};

} // namespace vozurive
