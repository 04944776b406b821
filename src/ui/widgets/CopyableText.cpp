#include "ui/widgets/CopyableText.h"

#include "core/log/ErrorGuard.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/WindowMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vozurive {

using namespace Qt::StringLiterals;

CopyableText::CopyableText(QWidget *widget, std::function<QString()> text,
                           std::function<bool(const QPoint &)> menuArea)
    : QObject(widget)
    , m_widget(widget)
    , m_text(std::move(text))
    , m_menuArea(std::move(menuArea))
    , m_copy(new QAction(MaterialIcons::icon(u"content_copy"_s, Theme::color(Theme::brandBlue)), u"&Copy"_s,
                         this))
{
    m_copy->setStatusTip(u"Copy the text to the clipboard"_s);
    // Ctrl+C (and the desktop's other copy keys) only while the widget itself has focus, so that
    // it never takes the keys from a text field or another copyable widget.
    m_copy->setShortcuts(QKeySequence::Copy);
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    widget->addAction(m_copy);
    connect(m_copy, &QAction::triggered, this, [this] { guarded(u"Error copying: "_s, [this] { copy(); }); });
    if (auto *node = qobject_cast<Semantics *>(widget))
        node->addAccessibleAction(m_copy);
    widget->installEventFilter(this);
}

void CopyableText::copy() const
{
    const QString text = m_text ? m_text() : QString();
    if (!text.isEmpty())
        toClipboard(text);
}

void CopyableText::toClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void CopyableText::openMenu(const QPoint &globalPos)
{
    if (m_menu)
        return;
    m_menu = new WindowMenu(m_widget);
    m_menu->setAccessibleName(u"Copy menu"_s);
    m_menu->addAction(m_copy);
    // Deleted once closed, whether an action was chosen or not; the action is the helper's.
    connect(m_menu, &QMenu::aboutToHide, m_menu, &QObject::deleteLater);
    // Never exec(): the menu runs on the program's own event loop.
    m_menu->popup(globalPos);
    // Its one item is chosen at once: Enter copies.
    m_menu->setActiveAction(m_copy);
}

QPoint CopyableText::keyboardMenuPosition() const
{
    return m_widget->mapToGlobal(QPoint(0, m_widget->height()));
}

bool CopyableText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() == QContextMenuEvent::Mouse) {
            if (m_menuArea && !m_menuArea(request->pos()))
                return false;
            openMenu(request->globalPos());
        } else {
            openMenu(keyboardMenuPosition());
        }
        request->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // The window system turns the Menu key into a context menu request on some desktops but
        // not on all, and Shift+F10 on none: both are taken here while the widget has focus.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            key->accept();
            openMenu(keyboardMenuPosition());
            return true;
        }
    }
    return false;
}

} // namespace vozurive
