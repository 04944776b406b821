#pragma once

#include "ui/platform/PackageInfo.h"

#include <QWidget>
#include <array>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace vozurive {

struct AppContext;
class CircularProgressIndicator;
class FailureNotice;
class SearchOptions;
class SlideOverlay;
class TabSvg;
class VozuriveWidget;

// The home screen. After its first frame it loads the search options of doctors and then of
// locations, showing only a progress indicator until both are there; when the load fails it says so
// and offers to try again. Then it shows the app bar with the side menu button, the title and the "Doctors"
// and "Locations" tabs, and under it the search panel of the selected tab.
class SearchMatches : public QWidget
{
    Q_OBJECT

public:
    SearchMatches(const PackageInfo &info, const AppContext &context, QWidget *parent = nullptr);
    ~SearchMatches() override;

    const PackageInfo &packageInfo() const { return m_packageInfo; }
    // Absent until the options have loaded.
    const std::shared_ptr<const SearchOptions> &searchOptions() const { return m_searchOptions; }
    bool isReady() const { return m_searchOptions != nullptr; }
    // 0 Doctors, 1 Locations.
    int selectedTab() const { return m_selectedTab; }

    // Valid once the options have loaded (nullptr before).
    QTabBar *tabBar() const { return m_tabBar; }
    // The search panel of a tab, built on first use.
    VozuriveWidget *panel(int index);
    VozuriveWidget *currentPanel() { return panel(m_selectedTab); }
    SlideOverlay *drawer() const { return m_drawer; }

    void openDrawer();

signals:
    // The options have loaded and the tabs are shown.
    void ready();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSearchOptions();
    QCoro::Task<> initSearchOptions();
    QWidget *buildLoadingScreen();
    // An empty problem shows the progress indicator.
    void setLoadProblem(const QString &problem);
    void onTabChange(int index);
    void closeDrawer();
    QWidget *buildReadyScreen();
    QWidget *buildAppBar();
    QWidget *buildDrawer();

    PackageInfo m_packageInfo;
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    int m_selectedTab = 0;
    bool m_loadScheduled = false;
    QStackedWidget *m_screens;
    CircularProgressIndicator *m_progress = nullptr;
    FailureNotice *m_loadProblem = nullptr;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_tabView = nullptr;
    std::array<VozuriveWidget *, 2> m_panels {};
    std::array<TabSvg *, 2> m_tabIcons {};
    std::array<QLabel *, 2> m_tabLabels {};
    SlideOverlay *m_drawer = nullptr;
};

} // namespace vozurive
