#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vozurive {

// A painted block of plain text that wraps to its width, optionally limited to a number of lines
// with an ellipsis at the cut. Cheaper than a QLabel and able to stop after n lines. Its
// accessible name is its text.
class TextBlock : public QWidget
{
    Q_OBJECT

public:
    explicit TextBlock(const QString &text = {}, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // 0 means no limit.
    void setMaxLines(int maxLines);
    int maxLines() const { return m_maxLines; }
    // Cut the last shown line with "…" when the text does not fit.
    void setElide(bool elide);
    void setColor(const QColor &color);
    QColor color() const;
    void setLineHeight(qreal factor);

    // The lines as laid out for the given width (after the line limit and the ellipsis).
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal lineSpacing() const;
    void refresh();

    QString m_text;
    int m_maxLines = 0;
    bool m_elide = false;
    std::optional<QColor> m_color;
    qreal m_lineHeight = 0;
};

} // namespace vozurive
