#pragma once

#include "core/search/SlotsResponse.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Asks the service for the free appointment slots of one doctor or location. Keeps no state; the
// object may go away while a request runs.
class SlotsService
{
public:
    static constexpr const char *kPath = "/api/v1/vozurive/slots";
    // The days ahead that the appointments are shown for.
    static constexpr int defaultDays = 14;

    SlotsService(QString hostName, QNetworkAccessManager &http);

    // hostName + "/api/v1/vozurive/slots?ID=" and the percent-encoded identifier, then "&days=".
    static QString slotsURL(const QString &hostName, const QString &id, int days);

    // The slots of the next `days` days, read on a worker thread. A 404 gives the response of an
    // unknown record; any other HTTP failure (logged) or an answer that cannot be read (logged) gives
    // the failure, never a throw.
    QCoro::Task<SlotsResponse> getSlots(QString id, int days = defaultDays);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
