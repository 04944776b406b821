#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QPropertyAnimation;

namespace vozurive {

// A sheet that slides in from one edge of a window over a dimming scrim: the side menu from the
// left, the filter panel from the right. A click on the scrim or Escape closes it. The overlay covers
// the whole window and follows its size; a sheet without a width fills the window up to the
// readable width and leaves the scrim visible beside it on wider windows.
// While open, the sheet holds the keyboard: focus starts on its first control, Tab and Shift+Tab
// cycle through its controls only, focus cannot move to anything behind it, and Escape closes the
// top-most open overlay of the window wherever focus is.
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

    // The controls of the sheet that Tab reaches, in Tab order.
    QList<QWidget *> tabStops() const;
    // The open overlay over `window` that receives Escape and holds focus, nullptr when none is open.
    static SlideOverlay *topOpenOverlay(const QWidget *window);

signals:
    // Emitted when the sheet has slid out completely.
    void closed();

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitToWindow();
    QRect openGeometry() const;
    QRect closedGeometry() const;
    void finishSlide();
    bool holdsKeyboard() const;
    // Moves focus to the next (or previous) Tab stop of the sheet, wrapping at both ends.
    void cycleFocus(bool next);
    void focusInside(QWidget *widget, Qt::FocusReason reason);
    void focusChanged(QWidget *old, QWidget *now);

    Edge m_edge;
    QWidget *m_sheet;
    std::optional<int> m_sheetWidth;
    bool m_open = false;
    bool m_deleteWhenClosed = false;
    QPointer<QWidget> m_focusBefore;
    QPropertyAnimation *m_slide;
};

} // namespace vozurive
