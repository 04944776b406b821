// The anchors of the start-up benchmark: an empty Qt window of the client's size that prints "ready"
// once it is painted, and, with --with-text, the same window showing one line of text. The second
// pays for the font configuration and the first font, which any window with text pays.
#include "ReadyOnPaint.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(480, 860);
    if (QApplication::arguments().contains(u"--with-text"_s))
        (new QVBoxLayout(&window))->addWidget(new QLabel(u"Find a doctor"_s));
    vozurive::bench::ReadyOnPaint ready;
    ready.watch(&window);
    window.show();
    return QApplication::exec();
}
