#pragma once

namespace vozurive {

class AppSettings;
class ImageLoader;
class NetworkManager;
class PageRequests;
class SavedItemStore;
class UrlLauncher;

// What the screens below the home screen share: the user's choices (the service base URL, where
// searches are made from, the text size and colours), the one network manager, where pages are
// asked for, the image cache, the URL launcher and the saved doctors and locations.
// Built once by the main window and handed read-only to the screens it creates; no screen changes
// it. Screens read the choices when they need them (requests when they are made) and hear of their
// changes from the settings object; only the main window changes them. The search options, loaded
// later, reach each panel through its constructor.
struct AppContext
{
    const AppSettings *settings = nullptr;
    NetworkManager *http = nullptr;
    PageRequests *pages = nullptr;
    ImageLoader *images = nullptr;
    UrlLauncher *launcher = nullptr;
    // Null in a window that keeps nothing between runs: nothing can be saved there.
    SavedItemStore *saved = nullptr;
};

} // namespace vozurive
