#pragma once

#include <QNetworkAccessManager>

namespace vozurive {

// The network manager of a window or a command. Qt deletes the replies still under way with their
// manager without finishing them, so a request awaiting one would wait for ever and keep its
// coroutine frames; this one aborts them first: every such request ends at once as cancelled
// (ServiceFailure::Kind::cancelled), and what awaited it runs to its end.
class NetworkManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit NetworkManager(QObject *parent = nullptr);
    ~NetworkManager() override;

    // True while it goes: a reply cancelled now was cancelled for that.
    bool isClosing() const { return m_closing; }

private:
    bool m_closing = false;
};

} // namespace vozurive
