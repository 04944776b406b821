#pragma once

#include "core/json/JsonValue.h"
#include "core/search/Place.h"
#include "core/search/ServiceFailure.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkAccessManager;

namespace vozurive {

// The places of one request, and why the request failed when it did.
struct PlacesAnswer
{
    std::vector<Place> places;
    // Set when the request failed or the answer was unreadable; the places are then empty.
    std::optional<ServiceFailure> failure;
};

// Asks the service for the places to search from whose name matches what the user typed. Keeps no
// state; the object may go away while a request runs.
class PlacesService
{
public:
    PlacesService(QString hostName, QNetworkAccessManager &http);

    // The service takes keywords of 1 to 64 characters (after trimming) and gives at most 10 places.
    static constexpr qsizetype maxKeywordLength = 64;
    static constexpr std::size_t maxPlaces = 10;
    static constexpr const char *kPath = "/api/v1/vozurive/places";

    // hostName + "/api/v1/vozurive/places?keyword=" and the trimmed keyword, percent-encoded.
    static QString placesURL(const QString &hostName, const QString &keyword);

    // The places matching the keyword, best first, read on a worker thread. A keyword of blanks is
    // not sent and gives nothing; one over maxKeywordLength is not sent either and gives a failure
    // that says so. An HTTP failure (logged) or an answer that cannot be read (logged) gives no
    // places and the failure.
    QCoro::Task<PlacesAnswer> getPlaces(const QString &keyword);

    // Reads the places of an answer object, at most maxPlaces of them; throws JsonReadError when
    // "places" is missing, not a list, or holds a malformed place.
    static std::vector<Place> readPlaces(json::Value body);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
