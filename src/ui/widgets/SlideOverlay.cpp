#include "ui/widgets/SlideOverlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace vozurive {

namespace {
constexpr int slideMilliseconds = 200;
const QColor scrimColor(0, 0, 0, 0x8A);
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
    setFocusPolicy(Qt::StrongFocus);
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
    m_focusBefore = QApplication::focusWidget();
    fitToWindow();
    m_sheet->setGeometry(closedGeometry());
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(closedGeometry());
    m_slide->setEndValue(openGeometry());
    m_slide->start();
    // Keyboard input goes to the sheet, so Escape and Tab work inside it at once.
    if (m_sheet->focusPolicy() != Qt::NoFocus)
        m_sheet->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void SlideOverlay::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_slide->stop();
    m_slide->setStartValue(m_sheet->geometry());
    m_slide->setEndValue(closedGeometry());
    m_slide->start();
}

void SlideOverlay::finishSlide()
{
    if (m_open)
        return;
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    emit closed();
    if (m_deleteWhenClosed)
        deleteLater();
}

bool SlideOverlay::eventFilter(QObject *watched, QEvent *event)
{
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

QRect SlideOverlay::openGeometry() const
{
    // A sheet of a given width leaves a strip of the scrim visible to click on.
    const int width = m_sheetWidth ? qMin(*m_sheetWidth, qMax(0, this->width() - 56)) : this->width();
    const int x = m_edge == Edge::left ? 0 : this->width() - width;
    return { x, 0, width, height() };
}

QRect SlideOverlay::closedGeometry() const
{
    QRect geometry = openGeometry();
    geometry.moveLeft(m_edge == Edge::left ? -geometry.width() : this->width());
    return geometry;
}

void SlideOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), scrimColor);
}

void SlideOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        close();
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
