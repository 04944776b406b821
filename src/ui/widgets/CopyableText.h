#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace vozurive {

// Lets the user copy the value a widget shows: a "Copy" action in a context menu (right click,
// the Menu key or Shift+F10 while the widget has focus), Ctrl+C while the widget has focus, and
// the same action offered to assistive technology when the widget is a Semantics node. Copying
// puts the text on the clipboard, and on the selection where the desktop has one. A right click
// only opens the menu: it presses nothing.
class CopyableText : public QObject
{
    Q_OBJECT

public:
    // Gives `widget` (which owns the helper) the action for the text `text` answers when copying.
    // `menuArea`, when given, says which points of the widget (in its coordinates) a right click
    // opens the menu at; a right click elsewhere goes on to the widgets below.
    CopyableText(QWidget *widget, std::function<QString()> text,
                 std::function<bool(const QPoint &)> menuArea = {});

    // The "Copy" action; triggering it copies.
    QAction *copyAction() const { return m_copy; }
    // The context menu while it is open, otherwise null.
    QMenu *menu() const { return m_menu; }

    // Puts the widget's text on the clipboard; an empty text leaves the clipboard as it is.
    void copy() const;
    // Opens the context menu at the point of the screen; nothing when it is open already.
    void openMenu(const QPoint &globalPos);

    // Puts `text` on the clipboard and, where the desktop has one, on the selection.
    static void toClipboard(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where a menu opened from the keyboard stands: below the widget's top left corner.
    QPoint keyboardMenuPosition() const;

    QWidget *m_widget;
    std::function<QString()> m_text;
    std::function<bool(const QPoint &)> m_menuArea;
    QAction *m_copy;
    QPointer<QMenu> m_menu;
};

} // namespace vozurive
