#pragma once

#include <QObject>

class QApplication;

namespace vozurive {

// Enter and Return press the focused button as Space does, in every window of the application:
// Qt's push and tool buttons take Space alone (a push button in a dialog also takes Enter, as the
// dialog's default). Watching the application reaches every button however it was made: the app
// bar's icon buttons, the drawer's entries, the bookmark, a button that opens a menu. Check boxes
// and radio buttons are left as they are: Enter there belongs to the dialog around them.
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    // Watches the application's key events from now on; a second call does nothing.
    static void install(QApplication &application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace vozurive
