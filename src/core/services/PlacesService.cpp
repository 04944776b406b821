/*
 * Turns a typed keyword into a list of places. Blank and overlong keywords are answered at once,
 * without a request; the others go through getJson with a reader that checks the answer and hands
 * its body to readPlaces. The reader turns a failed request, a missing list or a malformed place
 * into the answer's failure, so the caller gets one result type for all of them.
 */
#include "core/services/PlacesService.h"

#include "core/json/JsonReader.h"
#include "core/log/CustomLogger.h"
#include "core/services/JsonRequest.h"
#include "core/util/TextHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

PlacesService::PlacesService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QString PlacesService::placesURL(const QString &hostName, const QString &keyword)
{
    return hostName + QString::fromLatin1(kPath) + u"?keyword="_s + percentEncode(keyword.trimmed());
}

QCoro::Task<PlacesAnswer> PlacesService::getPlaces(const QString &keyword)
{
    // The caller's string is not used after this line, so it may go away once the request is
    // running.
    const QString trimmed = keyword.trimmed();
    if (trimmed.isEmpty())
        co_return PlacesAnswer();
    // The size counts UTF-16 units, before percent-encoding: 33 emoji of two units each make 66
    // and are refused.
    if (trimmed.size() > maxKeywordLength) {
        co_return PlacesAnswer { {},
                                 ServiceFailure { ServiceFailure::Kind::unreadableAnswer,
                                                  u"A place name has at most "_s
                                                      + QString::number(maxKeywordLength) + u" characters."_s,
                                                  std::nullopt } };
    }
    const auto read = [](JsonAnswer answer) {
        PlacesAnswer result;
        // Tested first, because a failed request has no body and the branches below dereference
        // it.
        if (answer.failure) {
            result.failure = std::move(answer.failure);
        } else if (!hasKey(*answer.body, "places")) {
            result.failure = unreadableAnswer(answer.body, "places");
        } else {
            // A malformed place makes the whole answer unusable, but not the screen that asked.
            try {
                result.places = readPlaces(answer.body->root());
            } catch (const JsonReadError &error) {
                clog().error(u"The places answer could not be read: "_s + QString::fromUtf8(error.what()),
                             error);
                result.failure = ServiceFailure { ServiceFailure::Kind::unreadableAnswer,
                                                  QString::fromUtf8(error.what()), std::nullopt };
            }
        }
        return result;
    };
    auto request = getJson(m_http, placesURL(m_hostName, trimmed), read);
    co_return co_await request;
}

std::vector<Place> PlacesService::readPlaces(json::Value body)
{
    const json::Value list = json::requiredList(body, "places");
    std::vector<Place> places;
    places.reserve(std::min(list.size(), maxPlaces));
    for (const json::Value item : list) {
        // Items past the limit are not read at all: of 12 places the first 10 are kept, and a
        // malformed eleventh does not fail the answer.
        if (places.size() == maxPlaces)
            break;
        places.push_back(Place::fromJson(item));
    }
    return places;
}

} // namespace vozurive
