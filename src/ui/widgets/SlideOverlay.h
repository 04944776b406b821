#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class QPropertyAnimation;

namespace vozurive {

// A sheet that slides in from one edge of a window over a dimming scrim: the side menu from the
// left, the filter panel from the right. A click on the scrim or Escape closes it. The overlay covers
// the whole window and follows its size; a sheet without a width fills the window.
class SlideOverlay : public QWidget
{
    Q_OBJECT

public:
    enum class Edge { left, right };

    // The overlay takes the sheet and becomes a child of the window; it starts closed (hidden).
    SlideOverlay(Edge edge, QWidget *sheet, QWidget *window, std::optional<int> sheetWidth);

    QWidget *sheet() const { return m_sheet; }
    bool isOpen() const { return m_open; }
    // With deleteWhenClosed, the overlay deletes itself (and its sheet) once it has slid out.
    void setDeleteWhenClosed(bool deleteWhenClosed) { m_deleteWhenClosed = deleteWhenClosed; }

    void open();
    void close();

signals:
    // Emitted when the sheet has slid out completely.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitToWindow();
    QRect openGeometry() const;
    QRect closedGeometry() const;
    void finishSlide();

    Edge m_edge;
    QWidget *m_sheet;
    std::optional<int> m_sheetWidth;
    bool m_open = false;
    bool m_deleteWhenClosed = false;
    QPointer<QWidget> m_focusBefore;
    QPropertyAnimation *m_slide;
};

} // namespace vozurive
