#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace vozurive {

// A painted block of plain text that wraps to its width, optionally limited to a number of lines
// with an ellipsis at the cut. Cheaper than a QLabel and able to stop after n lines. Assistive
// technology reads it as static text named by its text.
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
    // The natural width of the longest paragraph, measured once per text and look.
    qreal widestParagraph() const;
    QStringList layOutLines(int width) const;
    // Forgets the laid-out lines and the measured width and asks for a new layout and paint.
    void refresh();

    QString m_text;
    int m_maxLines = 0;
    bool m_elide = false;
    std::optional<QColor> m_color;
    qreal m_lineHeight = 0;
    struct LaidOutLines
    {
        int width = -1; // -1: nothing laid out
        QStringList lines;
    };
    // The lines of the last widths laid out (replaced in turn) and the widest paragraph.
    mutable std::array<LaidOutLines, 3> m_laidOut;
    mutable std::size_t m_nextSlot = 0;
    mutable std::optional<qreal> m_widest;
};

} // namespace vozurive
