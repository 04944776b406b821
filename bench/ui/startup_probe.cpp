// Started by the start-up benchmark: opens the client's window the way the program does, pointed at
// the given service, and prints "ready" once the tabs are painted.
#include "ReadyOnPaint.h"
#include "ui/platform/PackageInfo.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/MyApp.h"

#include <QApplication>
#include <QTabBar>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace vozurive;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe SERVICE_URL\n");
        return 2;
    }
    bench::ReadyOnPaint ready;
    QApplication::setApplicationName(u"vozurive"_s);
    MyApp window(PackageInfo::current(), QString::fromLocal8Bit(argv[1]));
    QObject::connect(window.home(), &SearchMatches::ready, &ready,
                     [&] { ready.watch(window.home()->tabBar()); });
    window.show();
    return QApplication::exec();
}
