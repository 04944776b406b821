/*
 * Slides a sheet in and out over a scrim and keeps the keyboard inside it while it is open. open()
 * and close() run the same geometry animation in opposite directions, and finishSlide() does the
 * clean-up after the closing one. A list shared by the overlays records the order of opening, and
 * through holdsKeyboard() it decides which overlay answers Escape, Tab and focus changes. The
 * application-wide event filter and the focusChanged connection are added in open() and taken away
 * in close().
 */
#include "ui/widgets/SlideOverlay.h"

#include "ui/style/Theme.h"
#include "ui/widgets/ReadableColumn.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>

namespace vozurive {

namespace {
constexpr int slideMilliseconds = 200;

// The overlays that are open, in the order they were opened (the last is on top).
QList<QPointer<SlideOverlay>> &openOverlays()
{
    // The entries are guarded pointers: an overlay destroyed while open leaves a null entry, which
    // topOpenOverlay() skips and close() sweeps out.
    static QList<QPointer<SlideOverlay>> overlays;
    return overlays;
}

bool isTabStop(const QWidget *widget)
{
    // isVisible() is true only once the parents are shown too, so a sheet has no Tab stops before
    // its overlay is shown. A widget with a focus proxy is left out because its proxy takes the
    // focus in its place.
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled()
        && widget->isVisible() && !widget->focusProxy();
}

} // namespace

SlideOverlay::SlideOverlay(Edge edge, QWidget *sheet, QWidget *window, std::optional<int> sheetWidth)
    : QWidget(window)
    , m_edge(edge)
    , m_sheet(sheet)
    , m_sheetWidth(sheetWidth)
    , m_slide(new QPropertyAnimation(sheet, "geometry", this))
{
    m_sheet->setParent(this);
    m_sheet->setAutoFillBackground(true);
    // The scrim is not a control: focus goes to the sheet's controls.
    setFocusPolicy(Qt::NoFocus);
    m_slide->setDuration(slideMilliseconds);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QPropertyAnimation::finished, this, &SlideOverlay::finishSlide);
    window->installEventFilter(this);
    hide();
}

void SlideOverlay::open()
{
    if (m_open)
        return;
    m_open = true;
    // Remembered before anything below moves the focus, so that finishSlide() can give it back.
    m_focusBefore = QApplication::focusWidget();
    openOverlays().append(this);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &SlideOverlay::focusChanged, Qt::UniqueConnection);
    // The overlay is sized first, since both sheet geometries are computed from its width and
    // height. The sheet is then put outside the edge before show(), so it does not flash up in
    // place.
    fitToWindow();
    m_sheet->setGeometry(closedGeometry());
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(closedGeometry());
    m_slide->setEndValue(openGeometry());
    m_slide->start();
    // Keyboard input goes to the sheet's first control at once (to the overlay when it has none,
    // so that Escape still reaches it).
    const QList<QWidget *> stops = tabStops();
    if (!stops.isEmpty())
        focusInside(stops.first(), Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void SlideOverlay::close()
{
    if (!m_open)
        return;
    // Cleared before the slide starts: holdsKeyboard() is false from here on, and an overlay
    // opened earlier over the same window takes the keyboard again.
    m_open = false;
    openOverlays().removeAll(this);
    openOverlays().removeAll(nullptr);
    qApp->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, &SlideOverlay::focusChanged);
    // Stopping halfway does not emit finished, so finishSlide() does not run for an interrupted
    // slide. The new slide starts where the sheet is now, so closing during the opening turns it
    // round without a jump.
    m_slide->stop();
    m_slide->setStartValue(m_sheet->geometry());
    m_slide->setEndValue(closedGeometry());
    m_slide->start();
}

void SlideOverlay::finishSlide()
{
    // The opening slide ends here too and needs no clean-up.
    if (m_open)
        return;
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    // Emitted before deleteLater(), so receivers can still use the overlay and its sheet.
    emit closed();
    if (m_deleteWhenClosed)
        deleteLater();
}

SlideOverlay *SlideOverlay::topOpenOverlay(const QWidget *window)
{
    const QList<QPointer<SlideOverlay>> &overlays = openOverlays();
    // Walks from the last opened to the first, passing over overlays that belong to other windows.
    for (auto overlay = overlays.crbegin(); overlay != overlays.crend(); ++overlay) {
        if (*overlay && (*overlay)->m_open && (*overlay)->window() == window)
            return *overlay;
    }
    return nullptr;
}

bool SlideOverlay::holdsKeyboard() const
{
    return m_open && topOpenOverlay(window()) == this;
}

QList<QWidget *> SlideOverlay::tabStops() const
{
    QList<QWidget *> stops;
    // The focus chain is a ring, so the walk ends when it comes back to the sheet.
    if (isTabStop(m_sheet))
        stops.append(m_sheet);
    // The window's focus chain gives the Tab order; the sheet's part of it is what Tab reaches.
    for (QWidget *widget = m_sheet->nextInFocusChain(); widget != m_sheet;
         widget = widget->nextInFocusChain()) {
        if (m_sheet->isAncestorOf(widget) && isTabStop(widget))
            stops.append(widget);
    }
    return stops;
}

void SlideOverlay::focusInside(QWidget *widget, Qt::FocusReason reason)
{
    // A control inside a scrolling part of the sheet is scrolled into view.
    for (QWidget *parent = widget->parentWidget(); parent && parent != m_sheet;
         parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            area->ensureWidgetVisible(widget);
    }
    widget->setFocus(reason);
}

void SlideOverlay::cycleFocus(bool next)
{
    const QList<QWidget *> stops = tabStops();
    if (stops.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    // The index is -1 when the focus is on none of the stops; Tab then goes to the first and
    // Shift+Tab to the last. Otherwise the sum wraps: with three stops, going back from 0 gives -1
    // % 3 = -1, plus 3 is 2, the last one. Adding the size is needed because % keeps the negative
    // sign in C++.
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype target = 0;
    if (at < 0)
        target = next ? 0 : stops.size() - 1;
    else
        target = ((at + (next ? 1 : -1)) % stops.size() + stops.size()) % stops.size();
    focusInside(stops.at(target), next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool SlideOverlay::focusNextPrevChild(bool next)
{
    if (!m_open)
        return QWidget::focusNextPrevChild(next);
    cycleFocus(next);
    return true;
}

void SlideOverlay::focusChanged(QWidget *old, QWidget *now)
{
    // Nothing behind an open sheet takes focus (a search finishing, a shortcut): focus goes back
    // into the sheet.
    if (!now || now == this || !holdsKeyboard() || now->window() != window() || isAncestorOf(now))
        return;
    // The control that just lost the focus gets it back if it can still take it; one that was
    // disabled or hidden meanwhile gives way to the first stop. The setFocus() calls lead back
    // into this method, where the check above ends the round because the focus is then inside the
    // overlay.
    if (old && m_sheet->isAncestorOf(old) && isTabStop(old)) {
        old->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget *> stops = tabStops();
    if (!stops.isEmpty())
        focusInside(stops.first(), Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool SlideOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // As a filter on the application this sees events for objects that are not widgets, so
    // isWidgetType() has to come before the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && holdsKeyboard()
        && static_cast<QWidget *>(watched)->window() == window()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Going backwards can arrive as Backtab or as Tab with Shift, and both are handled.
        // Combinations with Ctrl, Alt or Meta pass through.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            cycleFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // A resize while hidden needs no work, because open() fits the overlay afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        fitToWindow();
        if (m_slide->state() != QAbstractAnimation::Running)
            m_sheet->setGeometry(m_open ? openGeometry() : closedGeometry());
    }
    return QWidget::eventFilter(watched, event);
}

void SlideOverlay::fitToWindow()
{
    setGeometry(parentWidget()->rect());
}

// With a sheet width of 300, an overlay 800 wide gives 300, while one 320 wide gives 320 - 56 =
// 264. Below 56 the width is 0, not negative.
QRect SlideOverlay::openGeometry() const
{
    // A sheet of a given width leaves a strip of the scrim visible to click on.
    const int width =
        m_sheetWidth ? qMin(*m_sheetWidth, qMax(0, this->width() - 56)) : qMin(this->width(), readableWidth);
    const int x = m_edge == Edge::left ? 0 : this->width() - width;
    return { x, 0, width, height() };
}

// Same size and height as the open geometry, so the slide is purely sideways: a sheet 300 wide
// rests at x = -300 on the left, or at x = 800 on the right of an overlay 800 wide.
QRect SlideOverlay::closedGeometry() const
{
    QRect geometry = openGeometry();
    geometry.moveLeft(m_edge == Edge::left ? -geometry.width() : this->width());
    return geometry;
}

void SlideOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::color(Theme::scrim));
}

void SlideOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        close();
    // Accepted inside the sheet as well, so that a press no control took does not travel on to the
    // window behind.
    event->accept();
}

void SlideOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vozurive
