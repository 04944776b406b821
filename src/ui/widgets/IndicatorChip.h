#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vozurive {

// A small flag of a result card ("Open Now", "Video Visits"): black text at the small label size
// on a rounded box filled with the chip colour and outlined in grey, with 6 units of space after
// it so that chips in a row stand apart.
class IndicatorChip : public QWidget
{
    Q_OBJECT

public:
    explicit IndicatorChip(const QString &label, QWidget *parent = nullptr);

    const QString &label() const { return m_label; }

    // The chip's font (the theme's small label size).
    static QFont chipFont();
    // The chip's box for a label, without the space after it.
    static QSizeF boxSize(const QString &label, const QFont &font);
    // Space after each chip.
    static constexpr qreal gap = 6;
    // Paints one chip in its box (as boxSize measures it).
    static void paint(QPainter &painter, const QRectF &box, const QString &label, const QFont &font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// A row of indicator chips painted by one widget, wrapping onto further lines when the width
// runs out. Its accessible name lists the chips' labels.
class IndicatorChipRow : public QWidget
{
    Q_OBJECT

public:
    explicit IndicatorChipRow(const QStringList &labels, QWidget *parent = nullptr);

    const QStringList &labels() const { return m_labels; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Top-left corners of the chips for the width.
    QList<QPointF> positions(qreal width) const;
    void measureBoxes();

    QStringList m_labels;
    // Each chip's box at the row's font, measured again when the text size changes.
    QList<QSizeF> m_boxes;
};

} // namespace vozurive
