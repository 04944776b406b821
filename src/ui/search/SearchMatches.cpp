/*
 * Holds two screens in a stack: index 0 waits for the search options, and index 1 shows the tabs
 * with their search panels. The first show, or loadNow, starts loadSearchOptions.
 * initSearchOptions awaits the service, stores the options, builds the second screen once and
 * calls onTabChange, which has panel() create the panel of the selected tab; the options must
 * therefore be stored before a panel is made. A changed service address throws panels and options
 * away and starts over at index 0, and m_loadGeneration keeps the answer to an earlier request
 * from being used.
 */
#include "ui/search/SearchMatches.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/options/SearchOptions.h"
#include "core/services/NetworkManager.h"
#include "core/services/SearchOptionsService.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/CircularProgressIndicator.h"
#include "ui/widgets/FailureNotice.h"
#include "ui/widgets/FilledBox.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/TabSvg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QColor white = Theme::color(Theme::onBrand);
const QColor dimmedWhite = Theme::color(Theme::onBrandDimmed);
constexpr int drawerWidth = 304;
// The result cards stay readable beside the detail.
constexpr int resultsMinimumWidth = 360;

QLabel *whiteLabel(const QString &text, qreal size, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps a label such as the name of a place from being taken for markup, and the
    // transparent background lets the bar's own fill show through.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(size, QFont::Bold));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Theme::css(Theme::onBrand)));
    return label;
}

// Measures a tab bar's tabs again when the text size of a tab's label changes: the bar measures
// them when they are added and when its own font changes, which comes before its labels' fonts.
class TabLabelWatcher : public QObject
{
public:
    // The bar is the parent, so the watcher lives as long as the tabs it measures.
    explicit TabLabelWatcher(QTabBar *bar)
        : QObject(bar)
        , m_bar(bar)
    { }

    void watch(QLabel *label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued, as the label takes its new size after its filters have seen the change. Setting
        // a tab's text makes the bar measure its tabs again; the label row it holds takes its new
        // size, which the bar does not give it.
        if (event->type() == QEvent::FontChange)
            QMetaObject::invokeMethod(
                m_bar,
                [bar = m_bar] {
                    for (int i = 0; i < bar->count(); ++i) {
                        // Each tab must have its widget on the left side, as the pointer is used
                        // unchecked; buildAppBar sets it for both tabs before a queued call can
                        // run.
                        QWidget *content = bar->tabButton(i, QTabBar::LeftSide);
                        bar->setTabText(i, bar->tabText(i));
                        content->resize(content->sizeHint());
                    }
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QTabBar *m_bar;
};

} // namespace

SearchMatches::SearchMatches(const PackageInfo &info, const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_packageInfo(info)
    , m_context(context)
    , m_screens(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screens);
    // Takes index 0; the ready screen, added later, becomes index 1, and the switches between them
    // rely on these numbers.
    m_screens->addWidget(buildLoadingScreen());

    // Ctrl+F puts the cursor into the search box of the visible tab.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        if (VozuriveWidget *panel = currentPanel())
            panel->focusSearch();
    });
    connect(context.settings, &AppSettings::originChanged, this, &SearchMatches::followOrigin);
    connect(context.settings, &AppSettings::serviceUrlChanged, this, &SearchMatches::followServiceUrl);
    clog().info(u"initState - SearchMatches"_s);
}

SearchMatches::~SearchMatches() = default;

// A widget may be shown many times; m_loadScheduled lets only the first show start the load.
void SearchMatches::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loadScheduled)
        return;
    m_loadScheduled = true;
    // Queued behind the first layout and paint of the window.
    QTimer::singleShot(0, this, &SearchMatches::loadSearchOptions);
}

// Loads without waiting for the widget to be shown. Sharing the flag with showEvent means that
// whichever comes first loads and the other does nothing.
void SearchMatches::loadNow()
{
    if (m_loadScheduled)
        return;
    m_loadScheduled = true;
    loadSearchOptions();
}

// Start and retry both come through here, so the old problem is cleared and the wait timer
// restarted before the request goes out.
void SearchMatches::loadSearchOptions()
{
    m_loadFailed = false;
    setLoadProblem({});
    runGuarded(u"Error getting search options: "_s, initSearchOptions());
}

// While this waits, the widget may be destroyed or a newer load begun. The guarded pointer tells
// the first and the load number the second, and after the wait no member is used before both are
// checked.
QCoro::Task<> SearchMatches::initSearchOptions()
{
    if (m_searchOptions)
        co_return;
    QPointer<SearchMatches> self(this);
    const quint64 load = ++m_loadGeneration;
    const QString serviceUrl = m_context.settings->serviceUrl();
    std::shared_ptr<const SearchOptions> options;
    try {
        options = std::make_shared<const SearchOptions>(
            co_await SearchOptionsService(serviceUrl, *m_context.http).getSearchOptions());
    } catch (const std::exception &error) {
        // Logged by the caller; the user learns it too and may try again.
        if (self && load == m_loadGeneration) {
            setLoadProblem(QString::fromUtf8(error.what()) + u" from\n"_s
                           + ServiceUrl::shownText(serviceUrl));
            m_loadFailed = true;
            emit loadFailed();
        }
        // Thrown on even when the load is out of date, so the caller still gets to log it.
        throw;
    }
    // If the address changes while load 1 waits, load 2 begins; the answer to 1 then finds
    // m_loadGeneration at 2 and is dropped, so options of the old service cannot replace those of
    // the new.
    if (!self || load != m_loadGeneration)
        co_return;
    m_searchOptions = options;
    m_waitTimer->stop();
    // Built once; after a change of address the same frame and tabs are used again with new
    // panels.
    if (!m_tabView)
        m_screens->addWidget(buildReadyScreen());
    m_screens->setCurrentIndex(1);
    // Called by hand because the tab bar sends nothing while its index stays the same, and its
    // signal is connected only after the first tab is set. It needs m_searchOptions, without which
    // panel() returns null.
    onTabChange(m_tabBar->currentIndex());
    emit ready();
}

QWidget *SearchMatches::buildLoadingScreen()
{
    auto *loading = new QWidget;
    auto *centre = new QGridLayout(loading);
    m_progress = new CircularProgressIndicator;
    centre->addWidget(m_progress, 0, 0, Qt::AlignCenter);

    // Shown instead of the progress indicator when the options could not be loaded.
    m_loadProblem = new FailureNotice;
    connect(m_loadProblem, &FailureNotice::retryRequested, this, &SearchMatches::loadSearchOptions);
    m_savedAction = offerWaysOut(m_loadProblem);
    m_loadProblem->hide();
    // Shares the cell of the progress indicator, which works because setLoadProblem shows only one
    // of the two at a time.
    centre->addWidget(m_loadProblem, 0, 0);

    // A start that waits says what for, and lets the user go on meanwhile.
    m_waitNotice = new FailureNotice;
    // The request is still under way at this point, so there is nothing to retry yet.
    m_waitNotice->setRetryOffered(false);
    m_waitSavedAction = offerWaysOut(m_waitNotice);
    m_waitNotice->hide();
    centre->addWidget(m_waitNotice, 1, 0);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the notice says "after three seconds".
    m_waitTimer->setTimerType(Qt::PreciseTimer);
    m_waitTimer->setInterval(waitBeforeSaying);
    connect(m_waitTimer, &QTimer::timeout, this, &SearchMatches::sayWhatIsAwaited);
    return loading;
}

// Returns the Saved button because the callers show it only where there is a store. Each notice
// gets buttons of its own.
QPushButton *SearchMatches::offerWaysOut(FailureNotice *notice)
{
    // A service that does not answer may be the wrong address: the settings are a way out.
    QPushButton *settings = notice->addAction(u"Settings"_s);
    connect(settings, &QPushButton::clicked, this, &SearchMatches::openSettings);
    // Saved records can be read while the service is away, so they are offered here too.
    QPushButton *saved = notice->addAction(u"Saved"_s);
    connect(saved, &QPushButton::clicked, this, &SearchMatches::openSaved);
    return saved;
}

// Runs when waitBeforeSaying has passed with neither an answer nor a problem, since both stop the
// timer.
void SearchMatches::sayWhatIsAwaited()
{
    m_waitNotice->setMessage(u"Waiting for the service at "_s
                             + ServiceUrl::shownText(m_context.settings->serviceUrl()) + u" to answer…"_s);
    m_waitSavedAction->setVisible(m_context.saved != nullptr);
    m_waitNotice->show();
}

// An empty text means loading: the indicator shows and the timer starts, from zero even if it was
// running. Another text means failure: the message takes the indicator's place and the timer
// stops, so the waiting notice cannot appear beside it.
void SearchMatches::setLoadProblem(const QString &problem)
{
    m_loadProblem->setMessage(problem);
    m_savedAction->setVisible(m_context.saved != nullptr);
    m_loadProblem->setVisible(!problem.isEmpty());
    m_progress->setVisible(problem.isEmpty());
    // The wait is over when there is a problem to say; a new load waits afresh.
    m_waitNotice->hide();
    if (problem.isEmpty())
        m_waitTimer->start();
    else
        m_waitTimer->stop();
}

// Null before the options are loaded and for an index outside m_panels, such as the -1 of a tab
// bar without a selection.
VozuriveWidget *SearchMatches::panel(int index)
{
    if (!m_searchOptions || index < 0 || index >= int(m_panels.size()))
        return nullptr;
    // A reference to the slot, so the panel made below is kept and the next call returns it.
    VozuriveWidget *&panel = m_panels[std::size_t(index)];
    if (!panel) {
        // Built when its tab is first shown: the first frame needs only the selected tab's panel.
        panel = new VozuriveWidget(index == 0 ? VozuriveType::doctors : VozuriveType::locations, m_context,
                                   m_searchOptions, ProfileImageType::square);
        // Panels enter the stack in the order they are first shown, so a panel's place there need
        // not match its tab: start on Locations and that panel is at 0. The stack has to be
        // switched by widget, not by tab index.
        m_tabView->addWidget(panel);
    }
    return panel;
}

QWidget *SearchMatches::buildReadyScreen()
{
    auto *screen = new FilledBox(Theme::screenBackground);
    screen->setObjectName(u"searchMatchesScreen"_s);
    auto *row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(buildAppBar());
    m_tabView = new QStackedWidget;
    m_tabView->setMinimumWidth(resultsMinimumWidth);
    column->addWidget(m_tabView, 1);
    row->addLayout(column, 2);

    // The detail beside the list takes the larger part of the width, after a thin rule.
    m_detailSlot = new QWidget;
    m_detailSlot->setObjectName(u"detailSlot"_s);
    auto *slotRow = new QHBoxLayout(m_detailSlot);
    slotRow->setContentsMargins(0, 0, 0, 0);
    slotRow->setSpacing(0);
    auto *rule = new FilledBox(Theme::outlineGrey);
    rule->setFixedWidth(1);
    slotRow->addWidget(rule);
    m_detailSlot->hide();
    // The factors 2 and 3 share the width while the detail shows: of 1500, about 600 go to the
    // results and 900 to the detail. Below 900, two fifths would be less than resultsMinimumWidth,
    // and that minimum holds instead. A hidden slot takes nothing.
    row->addWidget(m_detailSlot, 3);

    m_drawer = new SlideOverlay(SlideOverlay::Edge::left, buildDrawer(), this, drawerWidth);
    // Connected last: adding the first tab and setting the initial one can both move the current
    // index, and onTabChange needs m_tabView, which is made after the bar.
    connect(m_tabBar, &QTabBar::currentChanged, this, &SearchMatches::onTabChange);
    return screen;
}

QWidget *SearchMatches::buildAppBar()
{
    auto *bar = new FilledBox(Theme::brandFill);
    bar->setObjectName(u"appBar"_s);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar: menu button, the centred title, and room to balance the button.
    auto *toolbar = new QWidget;
    toolbar->setFixedHeight(30);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(4, 0, 4, 0);
    QToolButton *menu = PageAppBar::iconButton(u"menu"_s, u"Open Vozurive Menu"_s, 30, 22);
    connect(menu, &QToolButton::clicked, this, &SearchMatches::openDrawer);
    row->addWidget(menu);
    auto *title = whiteLabel(u"Vozurive"_s, 20);
    title->setAccessibleName(u"Vozurive by Ridezedi"_s);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(new BorderContainer(u"AppBarTitle"_s, title), 1, Qt::AlignCenter);
    row->addSpacing(menu->width());
    column->addWidget(toolbar);

    // Where searches are made from, shown only when the user chose a place.
    m_originLine = whiteLabel(QString(), 12);
    m_originLine->setAlignment(Qt::AlignCenter);
    m_originLine->setContentsMargins(0, 0, 0, 2);
    m_originNode = new Semantics(QString(), m_originLine);
    m_originNode->setLiveRegion(true);
    m_originNode->setObjectName(u"originLine"_s);
    column->addWidget(m_originNode);
    // Fills the line now, because showOrigin skips changes of the origin that come before the line
    // exists.
    showOrigin();

    // The tabs, each an icon and, 3 to its right, a label.
    m_tabBar = new QTabBar;
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setCursor(Qt::PointingHandCursor);
    m_tabBar->setStyleSheet(
        u"QTabBar { background: transparent; }"
        "QTabBar::tab { background: transparent; border: none; min-height: 24px;"
        " padding: 0px 12px; margin: 0px; border-bottom: 2px solid transparent; }"
        "QTabBar::tab:selected { border-bottom: 2px solid %1; }"_s.arg(Theme::css(Theme::onBrand)));
    const struct
    {
        const char *asset;
        const char *label;
        const char *accessibleName;
    } tabs[] = { { ":/assets/svg/tab-doctor.svg", "Doctors", "Doctors Tab" },
                 { ":/assets/svg/tab-location.svg", "Locations", "Locations Tab" } };
    auto *labelWatcher = new TabLabelWatcher(m_tabBar);
    for (int i = 0; i < 2; ++i) {
        // The text stays empty, as the icon and label come from the widget set below; the
        // accessible name therefore has to be given separately.
        m_tabBar->addTab(QString());
        auto *content = new QWidget;
        // Lets clicks through to the tab bar, which would otherwise not get them and not switch.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tabRow = new QHBoxLayout(content);
        tabRow->setContentsMargins(0, 0, 0, 0);
        tabRow->setSpacing(3);
        auto *icon = new TabSvg(QString::fromLatin1(tabs[i].asset), white, dimmedWhite, i == 0);
        auto *label = new QLabel(QString::fromLatin1(tabs[i].label));
        label->setFont(Theme::font(Theme::titleSmallSize, QFont::Medium));
        labelWatcher->watch(label);
        tabRow->addWidget(icon);
        tabRow->addWidget(label);
        m_tabBar->setTabButton(i, QTabBar::LeftSide, content);
        m_tabBar->setAccessibleTabName(i, QString::fromLatin1(tabs[i].accessibleName));
        m_tabIcons[std::size_t(i)] = icon;
        m_tabLabels[std::size_t(i)] = label;
    }
    // setInitialTab may have stored an index before the bar existed; it takes effect here.
    m_tabBar->setCurrentIndex(m_initialTab);
    FocusRing::attach(m_tabBar, 4, white);
    auto *tabStrip = new QWidget;
    tabStrip->setFixedHeight(35);
    auto *tabRow = new QHBoxLayout(tabStrip);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(m_tabBar, 0, Qt::AlignLeft | Qt::AlignBottom);
    tabRow->addStretch(1);
    column->addWidget(new BorderContainer(u"AppBarTabs"_s, tabStrip));
    return bar;
}

QWidget *SearchMatches::buildDrawer()
{
    auto *drawer = new FilledBox(Theme::surface);
    drawer->setObjectName(u"drawer"_s);
    auto *column = new QVBoxLayout(drawer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString versionText = m_packageInfo.version + u" - Build "_s + m_packageInfo.buildNumber;
    auto *header = new FilledBox(Theme::drawerHeaderRed);
    header->setObjectName(u"drawerHeader"_s);
    header->setFixedHeight(80);
    auto *lines = new QVBoxLayout(header);
    lines->setContentsMargins(16, 12, 16, 12);
    auto *heading = whiteLabel(u"Vozurive Test"_s, Theme::bodyMediumSize);
    heading->setAccessibleName(u"Heading text"_s);
    auto *version = whiteLabel(u"Version "_s + versionText, 12);
    version->setAccessibleName(u"Application Version"_s);
    lines->addWidget(heading);
    lines->addWidget(version);
    lines->addStretch(1);
    column->addWidget(new Semantics(u"Vozurive Test, version "_s + versionText, header));

    struct Entry
    {
        const char *icon;
        const char *text;
        void (SearchMatches::*open)();
    };
    // Home has no method of its own: closing the drawer already brings the user back to the tabs.
    QList<Entry> entries { { "home", "Home", nullptr } };
    // Saved records only where they can be kept.
    if (m_context.saved)
        entries.append({ "bookmarks", "Saved", &SearchMatches::openSaved });
    entries.append({ "settings", "Settings", &SearchMatches::openSettings });
    for (const Entry &entryText : entries) {
        const auto [icon, text, open] = entryText;
        auto *entry = new QPushButton(QString::fromLatin1(text));
        entry->setFlat(true);
        entry->setFont(Theme::font(Theme::bodyMediumSize, QFont::Bold));
        entry->setIconSize(QSize(22, 22));
        entry->setCursor(Qt::PointingHandCursor);
        // iconName points at a string literal, which outlives the loop, so the function can run
        // again at a later time.
        ColorScheme::follow(entry, [entry, iconName = icon] {
            entry->setIcon(
                MaterialIcons::icon(QString::fromLatin1(iconName), Theme::color(Theme::brandBlue)));
            entry->setStyleSheet(u"QPushButton { text-align: left; padding: 12px 16px; border: none; }"
                                 "QPushButton:hover, QPushButton:focus { background: %1; }"_s.arg(
                                     Theme::css(Theme::menuHover)));
        });
        // Connected before the entry's own action, and slots run in the order of connection, so
        // the drawer is told to close before a page is asked for.
        connect(entry, &QPushButton::clicked, this, &SearchMatches::closeDrawer);
        if (open)
            connect(entry, &QPushButton::clicked, this, open);
        column->addWidget(entry);
    }
    column->addStretch(1);

    auto *node = new Semantics;
    node->setLabel(u"Vozurive Menu"_s);
    node->setContainer(true);
    node->setContent(drawer);
    return node;
}

void SearchMatches::openDrawer()
{
    if (m_drawer)
        m_drawer->open();
}

void SearchMatches::closeDrawer()
{
    if (m_drawer)
        m_drawer->close();
}

void SearchMatches::openSettings()
{
    if (m_context.pages)
        m_context.pages->requestSettings();
}

void SearchMatches::openSaved()
{
    if (m_context.pages)
        m_context.pages->requestSaved();
}

const SearchOrigin &SearchMatches::origin() const
{
    return m_context.settings->origin();
}

void SearchMatches::followOrigin()
{
    showOrigin();
    for (VozuriveWidget *panel : m_panels) {
        if (panel)
            panel->state().setOrigin(origin());
    }
}

void SearchMatches::followServiceUrl()
{
    // The panels were made with the options of the old service, so they go. Setting the slots to
    // null lets panel() build new ones.
    for (VozuriveWidget *&panel : m_panels) {
        delete panel;
        panel = nullptr;
    }
    // Without this reset initSearchOptions would return at once and keep the old options.
    m_searchOptions.reset();
    m_screens->setCurrentIndex(0);
    // Counts as the first load, so a widget shown only later does not load a second time.
    m_loadScheduled = true;
    loadSearchOptions();
}

void SearchMatches::showOrigin()
{
    if (!m_originLine)
        return;
    const QString &label = origin().label;
    // A place labelled Springfield gives "Near Springfield"; without a label the line is hidden
    // and takes no room.
    const QString text = label.isEmpty() ? QString() : u"Near "_s + label;
    m_originLine->setText(text);
    m_originLine->setAccessibleName(text);
    // A changed name of a live region is read out by a screen reader.
    m_originNode->setLabel(text);
    m_originNode->setVisible(!text.isEmpty());
}

// Works at either stage: before the tab bar exists the index is kept for buildAppBar, afterwards
// the bar moves at once and onTabChange follows if the tab is a different one. An index outside
// m_panels is ignored.
void SearchMatches::setInitialTab(int index)
{
    if (index < 0 || index >= int(m_panels.size()))
        return;
    m_initialTab = index;
    if (m_tabBar)
        m_tabBar->setCurrentIndex(index);
}

void SearchMatches::onTabChange(int index)
{
    m_selectedTab = index;
    clog().trace(u"Tab changed to: "_s + QString::number(index));
    for (int i = 0; i < 2; ++i) {
        const bool selected = i == index;
        m_tabIcons[std::size_t(i)]->setSelected(selected);
        m_tabLabels[std::size_t(i)]->setStyleSheet(
            u"color: %1;"_s.arg(Theme::css(selected ? Theme::onBrand : Theme::onBrandDimmed)));
    }
    // Makes the panel on the first visit to its tab. Null while there are no options, in which
    // case only the look of the tabs changes.
    if (VozuriveWidget *shown = panel(index)) {
        m_tabView->setCurrentWidget(shown);
        shown->focusSearch();
    }
}

} // namespace vozurive
