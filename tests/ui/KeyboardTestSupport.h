#pragma once

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// Reading a screen as a keyboard and screen-reader user meets it: the Tab stops in order, what is
// heard at each, whether it can do anything and whether its focus can be seen.
namespace vozurive::test {

// The node a screen reader reads when focus lands: the focused widget's accessibility interface.
inline QAccessibleInterface *heard()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
}

// Whether a node offers an action besides taking focus.
inline bool hasAction(QAccessibleInterface *node)
{
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    if (!actions)
        return false;
    QStringList names = actions->actionNames();
    names.removeAll(QAccessibleActionInterface::setFocusAction());
    return !names.isEmpty();
}

// Whether a focused widget can do something: edit text, or an action besides taking focus. A tab
// bar is one stop whose arrow keys choose among its tabs: it acts when it has two tabs or more that
// can be chosen.
inline bool acts(QWidget *widget)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    if (!node)
        return false;
    if (node->role() == QAccessible::EditableText)
        return true;
    if (node->role() == QAccessible::PageTabList) {
        int choices = 0;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *tab = node->child(i);
            if (tab && tab->role() == QAccessible::PageTab && hasAction(tab))
                ++choices;
        }
        return choices >= 2;
    }
    return hasAction(node);
}

inline void pressTab(bool forward = true)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused)
        QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab);
}

// The widgets focus visits from the current one on, pressing Tab until it comes back to where it
// started (at most `limit` presses).
inline QList<QWidget *> tabCycle(int limit = 80)
{
    QList<QWidget *> stops;
    QWidget *first = QApplication::focusWidget();
    if (!first)
        return stops;
    stops.append(first);
    for (int i = 0; i < limit; ++i) {
        pressTab();
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        stops.append(now);
    }
    return stops;
}

// Whether `widget` looks different with focus than while `other` has focus: a visible focus
// indicator inside the widget's own area (or its parent's frame around it).
inline bool focusIsVisible(QWidget *widget, QWidget *other, int margin = 0)
{
    QWidget *window = widget->window();
    const QRect area =
        QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).adjusted(-margin, -margin, margin, margin)
        & window->rect();
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage before = window->grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage after = window->grab(area).toImage();
    return before != after;
}

// The first of `stops` (a Tab cycle) that a screen reader hears without a name, that cannot act, or
// whose focus cannot be seen, with what is wrong; empty when there is none. A text field may go
// without a name of its own: its label around it is read.
inline QString firstFaultyTabStop(const QList<QWidget *> &stops)
{
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget *stop = stops[i];
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(stop);
        const QString name = node ? node->text(QAccessible::Name) : QString();
        const QString what = QString::fromLatin1(stop->metaObject()->className()) + u' ' + name;
        const bool textField = node && node->role() == QAccessible::EditableText;
        if (name.isEmpty() && !textField)
            return what + QStringLiteral(": no name");
        if (!acts(stop))
            return what + QStringLiteral(": does nothing");
        if (!focusIsVisible(stop, stops[(i + stops.size() - 1) % stops.size()]))
            return what + QStringLiteral(": focus not visible");
    }
    return {};
}

} // namespace vozurive::test
