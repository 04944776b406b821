#pragma once

#include "core/search/SearchOrigin.h"

#include <QString>

namespace vozurive {

class ImageLoader;
class NetworkManager;
class PageRequests;
class SavedItemStore;
class UrlLauncher;

// What the screens below the home screen share: the service base URL, where searches are made
// from, the one network manager, where pages are asked for, the image cache, the URL launcher and
// the saved doctors and locations.
// Built once by the main window and handed read-only to the screens it creates; no screen changes
// it. Only the main window changes the origin and the base URL, when the user chooses them in the
// settings, and then tells the screens (requests read them when they are made). The search
// options, loaded later, reach each panel through its constructor.
struct AppContext
{
    QString hostName;
    SearchOrigin origin;
    NetworkManager *http = nullptr;
    PageRequests *pages = nullptr;
    ImageLoader *images = nullptr;
    UrlLauncher *launcher = nullptr;
    // Null in a window that keeps nothing between runs: nothing can be saved there.
    SavedItemStore *saved = nullptr;
};

} // namespace vozurive
