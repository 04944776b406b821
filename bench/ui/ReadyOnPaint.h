#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace vozurive::bench {

// Prints "ready" and quits once the watched widget has been painted.
class ReadyOnPaint : public QObject
{
public:
    using QObject::QObject;

    void watch(QWidget *widget)
    {
        m_watched = widget;
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_watched && event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint has reached the screen.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("ready\n");
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_watched = nullptr;
    bool m_done = false;
};

} // namespace vozurive::bench
