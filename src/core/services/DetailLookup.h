#pragma once

#include "core/records/RecordKind.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/search/SearchOrigin.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

class SavedItemStore;

// A record's detail as the page router shows it: the fresh answer, or the copy kept with a saved
// record when the service could not give one.
struct DetailLookupResult
{
    SearchDetailServiceResponse response;
    // When the response is the kept copy: when that copy was received. None for a fresh answer.
    std::optional<QDateTime> keptCopyFrom;
};

// Fetches the detail of one doctor or location afresh. For a record the user saved, a fresh answer
// replaces the kept one, and when the service cannot be reached (no connection, no answer in time,
// or an error status
// other than "no such record") the kept answer is read instead, so that a saved doctor's phone number can be
// read during an outage. An answer that says the service has no such record is shown as it is: the
// kept copy only stands in for an answer that did not arrive.
class DetailLookup
{
public:
    // `saved` may be null (or go away meanwhile): then nothing is kept or read from it.
    DetailLookup(QString hostName, QNetworkAccessManager &http, QPointer<SavedItemStore> saved);

    // Throws what the detail service throws for an answer that breaks the reading rules.
    QCoro::Task<DetailLookupResult> lookUp(RecordKind kind, QString id, SearchOrigin origin);

    // Whether a failure of this kind means no answer came, so a kept copy may stand in.
    static bool isOutage(const ServiceFailure &failure);

private:
    QCoro::Task<std::optional<DetailLookupResult>> keptCopy(RecordKind kind, QString id);

    QString m_hostName;
    QNetworkAccessManager &m_http;
    QPointer<SavedItemStore> m_saved;
};

} // namespace vozurive
