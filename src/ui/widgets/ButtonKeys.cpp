#include "ui/widgets/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Whether a key event is Enter or Return alone (Enter comes from the keypad).
bool isPlainEnter(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool pressesLikeAButton(QObject *object)
{
    return qobject_cast<QAbstractButton *>(object) && !qobject_cast<QCheckBox *>(object)
        && !qobject_cast<QRadioButton *>(object);
}

} // namespace

void ButtonKeys::install(QApplication &application)
{
    if (application.findChild<ButtonKeys *>(u"buttonKeys"_s, Qt::FindDirectChildrenOnly))
        return;
    auto *keys = new ButtonKeys(&application);
    keys->setObjectName(u"buttonKeys"_s);
    application.installEventFilter(keys);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!isPlainEnter(*key) || !pressesLikeAButton(watched))
        return false;
    // The button's own Space handling runs: pressed on the key's press, clicked on its release, a
    // menu opened where the button has one.
    QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, u" "_s, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &space);
    return true;
}

} // namespace vozurive
