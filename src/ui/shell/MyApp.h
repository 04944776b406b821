#pragma once

#include "ui/app/AppContext.h"
#include "ui/platform/PackageInfo.h"
#include "ui/platform/UrlLauncher.h"

#include <QMainWindow>
#include <memory>

namespace vozurive {

class Navigator;
class PageRouter;
class SearchMatches;

// The application root: the one main window, titled "Vozurive", in the light theme and the
// en_US locale, whose page stack starts with the search matches screen. It owns what the
// screens share: the network manager, the image cache and the URL launcher.
class MyApp : public QMainWindow
{
    Q_OBJECT

public:
    // `launcher` replaces the desktop's URL launcher (tests record what would be opened).
    MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher = {},
          QWidget *parent = nullptr);
    ~MyApp() override;

    const PackageInfo &packageInfo() const { return m_packageInfo; }
    const AppContext &context() const { return m_context; }
    Navigator *navigator() const { return m_navigator; }
    PageRouter *router() const { return m_router; }
    SearchMatches *home() const { return m_home; }

private:
    PackageInfo m_packageInfo;
    std::unique_ptr<UrlLauncher> m_launcher;
    AppContext m_context;
    Navigator *m_navigator;
    PageRouter *m_router = nullptr;
    SearchMatches *m_home;
};

} // namespace vozurive
