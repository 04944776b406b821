#pragma once

#include <QString>
#include <memory>

class QNetworkAccessManager;

namespace vozurive {

class ImageLoader;
class PageRequests;
class SearchOptions;
class UrlLauncher;

// What the screens below the home screen share: the service base URL, the one network manager,
// the loaded search options (read-only), where pages are asked for, the image cache and the URL
// launcher.
// Owned by the main window; handed by reference to the screens it creates.
struct AppContext
{
    QString hostName;
    QNetworkAccessManager *http = nullptr;
    std::shared_ptr<const SearchOptions> searchOptions;
    PageRequests *pages = nullptr;
    ImageLoader *images = nullptr;
    UrlLauncher *launcher = nullptr;
};

} // namespace vozurive
