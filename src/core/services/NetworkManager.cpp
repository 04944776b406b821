#include "core/services/NetworkManager.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>

namespace vozurive {

NetworkManager::NetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{ }

NetworkManager::~NetworkManager()
{
    m_closing = true;
    // Aborting a reply resumes what awaits it at once, which may send another request here: the
    // replies are gathered afresh until every one still running has been aborted once.
    QList<QPointer<QNetworkReply>> aborted;
    for (;;) {
        QList<QPointer<QNetworkReply>> running;
        for (QNetworkReply *reply : findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
            if (!reply->isFinished() && !aborted.contains(reply))
                running.append(reply);
        }
        if (running.isEmpty())
            return;
        for (const QPointer<QNetworkReply> &reply : running) {
            aborted.append(reply);
            // An earlier abort may have ended this one meanwhile.
            if (reply)
                reply->abort();
        }
    }
}

} // namespace vozurive
