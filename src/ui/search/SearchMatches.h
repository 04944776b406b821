#pragma once

#include "core/search/SearchOrigin.h"
#include "ui/platform/PackageInfo.h"

#include <QWidget>
#include <array>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace vozurive {

struct AppContext;
class CircularProgressIndicator;
class FailureNotice;
class SearchOptions;
class Semantics;
class SlideOverlay;
class TabSvg;
class VozuriveWidget;

// The home screen. After its first frame it loads the search options of doctors and then of
// locations, showing only a progress indicator until both are there; when the load fails it says so
// and offers to try again. Then it shows the app bar with the side menu button, the title and the "Doctors"
// and "Locations" tabs, and under it the search panel of the selected tab; to their right, hidden
// while empty, the slot where a wide window shows the detail of the chosen card. It follows the
// settings: a new origin is named under the title and searched from, a new service address loads
// the options again from there, and the panels start afresh with them.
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
    // Whether the last load of the options failed (and no new one runs).
    bool hasLoadFailed() const { return m_loadFailed; }
    // 0 Doctors, 1 Locations.
    int selectedTab() const { return m_selectedTab; }

    // Valid once the options have loaded (nullptr before).
    QTabBar *tabBar() const { return m_tabBar; }
    // The search panel of a tab, built on first use.
    VozuriveWidget *panel(int index);
    VozuriveWidget *currentPanel() { return panel(m_selectedTab); }
    SlideOverlay *drawer() const { return m_drawer; }
    // The place beside the results for the detail of the chosen card: an empty widget with a layout,
    // hidden, that the shell fills and shows; nullptr until the options have loaded.
    QWidget *detailSlot() const { return m_detailSlot; }

    void openDrawer();
    // Loads the options now instead of after the first frame (a home screen built while another
    // page covers it, so that it is ready when the user comes back).
    void loadNow();

    // Where searches are made from, as the settings say. A chosen place is named under the title
    // (and announced).
    const SearchOrigin &origin() const;
    // The line under the title that names the chosen place; nullptr before the options load.
    QLabel *originLine() const { return m_originLine; }
    Semantics *originNode() const { return m_originNode; }
    // The tab shown once the options have loaded (a choice kept from the last run); 0 or 1.
    void setInitialTab(int index);
    // Shown while the options cannot be loaded; it offers the settings and, where records can be
    // saved, the saved ones.
    FailureNotice *loadProblem() const { return m_loadProblem; }
    // Shown under the progress indicator when the options take longer than waitBeforeSaying: it
    // names the service address waited for and offers the settings and the saved records.
    FailureNotice *waitNotice() const { return m_waitNotice; }
    static constexpr int waitBeforeSaying = 3000; // milliseconds

signals:
    // The options have loaded and the tabs are shown.
    void ready();
    // The options could not be loaded; the screen says so and offers to try again.
    void loadFailed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSearchOptions();
    // The panels search again from the origin the settings give.
    void followOrigin();
    // The options and the panels belong to the service they came from: both start afresh from the
    // address the settings give.
    void followServiceUrl();
    QCoro::Task<> initSearchOptions();
    QWidget *buildLoadingScreen();
    // An empty problem shows the progress indicator.
    void setLoadProblem(const QString &problem);
    // Adds "Settings" and "Saved" to a notice; gives the "Saved" button, shown where records can be
    // saved.
    QPushButton *offerWaysOut(FailureNotice *notice);
    void sayWhatIsAwaited();
    void onTabChange(int index);
    void closeDrawer();
    void openSettings();
    void openSaved();
    void showOrigin();
    QWidget *buildReadyScreen();
    QWidget *buildAppBar();
    QWidget *buildDrawer();

    PackageInfo m_packageInfo;
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    int m_selectedTab = 0;
    int m_initialTab = 0;
    QLabel *m_originLine = nullptr;
    Semantics *m_originNode = nullptr;
    bool m_loadScheduled = false;
    bool m_loadFailed = false;
    // Counts the loads of the options: an answer from an address left meanwhile is dropped.
    quint64 m_loadGeneration = 0;
    QStackedWidget *m_screens;
    CircularProgressIndicator *m_progress = nullptr;
    FailureNotice *m_loadProblem = nullptr;
    QPushButton *m_savedAction = nullptr;
    FailureNotice *m_waitNotice = nullptr;
    QPushButton *m_waitSavedAction = nullptr;
    QTimer *m_waitTimer = nullptr;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_tabView = nullptr;
    std::array<VozuriveWidget *, 2> m_panels {};
    std::array<TabSvg *, 2> m_tabIcons {};
    std::array<QLabel *, 2> m_tabLabels {};
    SlideOverlay *m_drawer = nullptr;
    QWidget *m_detailSlot = nullptr;
};

} // namespace vozurive
