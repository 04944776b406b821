// The anchor of the start-up benchmark: an empty Qt window of the client's size that prints
// "ready" once it is painted.
#include "ReadyOnPaint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(480, 860);
    vozurive::bench::ReadyOnPaint ready;
    ready.watch(&window);
    window.show();
    return QApplication::exec();
}
