#pragma once

#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/platform/PackageInfo.h"
#include "ui/platform/UrlLauncher.h"

#include <QMainWindow>
#include <memory>
#include <optional>

namespace vozurive {

class AppointmentAlerts;
class DesktopAppearance;
class DesktopNotifier;
class KeptSearchOptions;
class Navigator;
class PageRouter;
class SavedItemStore;
class SearchMatches;
class SearchOptions;
class TextZoom;

// The application root: the one main window, titled "Vozurive", in the theme's light or dark
// scheme and the en_US locale, whose page stack starts with the search matches screen. It owns what the
// screens share: the network manager, the image cache, the URL launcher and the settings object,
// which holds the user's choices (where searches are made from, the service address, the text
// size, the colour scheme, the window's size and position and the tab shown) and keeps them.
class MyApp : public QMainWindow
{
    Q_OBJECT

public:
    // A window that keeps nothing between runs, talking to `hostName` from the default origin.
    // `launcher` replaces the desktop's URL launcher (tests record what would be opened).
    MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher = {},
          QWidget *parent = nullptr);
    // A window that starts from the choices kept in `settings` (which must outlive it) and keeps
    // them there: written whole whenever the user changes one and when the window closes.
    // `commandLineUrl`, when given, is the service address of this run, whatever is kept.
    MyApp(const PackageInfo &packageInfo, Settings &settings, const std::optional<QString> &commandLineUrl,
          std::unique_ptr<UrlLauncher> launcher = {}, QWidget *parent = nullptr);
    ~MyApp() override;

    const PackageInfo &packageInfo() const { return m_packageInfo; }
    const AppContext &context() const { return m_context; }
    AppSettings *settings() const { return m_appSettings; }
    Navigator *navigator() const { return m_navigator; }
    PageRouter *router() const { return m_router; }
    SearchMatches *home() const { return m_home; }
    // The choices as they stand, with the window's size and tab (what is written next).
    StoredSettings currentSettings() const;

    // Lets the user save doctors and locations into `saved` and keeps the search options loaded in
    // `keptOptions`, for reading saved records while the service cannot be reached; those kept
    // earlier are read on a worker thread. Both must outlive the window; call before it is shown.
    // Says what went wrong with the store, if anything.
    void keepSavedItems(SavedItemStore *saved, const KeptSearchOptions *keptOptions);

    // Watches the saved doctors whose alerts of earlier appointments are on and tells of an earlier
    // one through `notifier`; a click on it opens the doctor's appointments in this window. Needs
    // keepSavedItems first.
    void watchAppointments(std::unique_ptr<DesktopNotifier> notifier);

    // Takes the colour scheme from `appearance` while the settings say to follow the desktop (the
    // light one until then, and where it prefers none), and follows its changes.
    void followDesktopAppearance(std::unique_ptr<DesktopAppearance> appearance);

    // Opens the detail of the record a link names (a `vozurive:` link); a text that is no such link
    // is refused with a message, and nothing is fetched. A doctor's page takes its headers from the
    // search options, so a link that comes while they load waits until they are there (or failed).
    void openLink(const QString &link);
    // Shows the window above the others, restored when it was minimised, and asks for the focus.
    void bringToFront();

    // The size of a first start, made smaller to fit the screen.
    static constexpr QSize firstSize { 1100, 800 };

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void placeWindow(const QByteArray &geometry);
    // Keeps the options of a home screen that loaded them, and opens a link that waited for them.
    void watchOptions(SearchMatches *home);
    void openPendingLink();
    // Reads the options kept by an earlier run, off the UI thread, for as long as none are loaded.
    void readKeptOptions();
    // Writes every choice, with the window's size and tab, to the settings file, when there is one.
    void keep();
    void logOrigin(const SearchOrigin &origin);
    // Ctrl+Plus (also Ctrl+= and the keypad's plus), Ctrl+Minus and Ctrl+0 change the text size.
    void addTextSizeKeys();
    void applyTextSize(int percent);
    // Switches to the scheme the settings choose, or the desktop prefers.
    void applyColorScheme();

    PackageInfo m_packageInfo;
    std::unique_ptr<UrlLauncher> m_launcher;
    AppContext m_context;
    Navigator *m_navigator;
    PageRouter *m_router = nullptr;
    AppointmentAlerts *m_alerts = nullptr;
    SearchMatches *m_home = nullptr;
    AppSettings *m_appSettings;
    TextZoom *m_textZoom;
    DesktopAppearance *m_appearance = nullptr;
    const KeptSearchOptions *m_keptOptions = nullptr;
    // A link that came before the options were known, opened once they are.
    std::optional<QString> m_pendingLink;
    // The options loaded in this run, or else those kept from an earlier one.
    std::shared_ptr<const SearchOptions> m_lastOptions;
};

} // namespace vozurive
