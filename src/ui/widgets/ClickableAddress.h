#pragma once

#include "core/records/Address.h"
#include "ui/widgets/Semantics.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace vozurive {

class CopyableText;
class UrlLauncher;

// A one-line address with a location pin, in the address style, that opens the address's
// directions in a maps application when tapped (or Enter / Space while focused). Read as one link
// labelled `semanticsLabel`; the link itself is the Tab stop. Its "Copy" (a right click on the pin or
// the text, the context menu keys or Ctrl+C while focused, or assistive technology) copies the
// one-line text as shown.
// An address without its one-line text cannot be shown: the error is logged and a placeholder
// stands in its place.
class ClickableAddress : public Semantics
{
    Q_OBJECT

public:
    ClickableAddress(const Address &address, const QString &semanticsLabel, UrlLauncher *launcher,
                     int padding = 2, QWidget *parent = nullptr);

    const Address &address() const { return m_address; }
    // True when the address could not be shown and the placeholder stands in its place.
    bool failed() const { return m_failed; }

    // Opens the directions link as received, only when its scheme is https, http or geo and the
    // launcher can open it. Otherwise fails with "Could not launch " and the link; an address
    // without a link fails before the launcher is asked.
    static QCoro::Task<> openDirections(Address address, UrlLauncher *launcher);
    // The schemes a directions link may have.
    static bool isAllowedScheme(const QUrl &url);

    // Opens the directions; a failure is logged (the screen keeps what it shows).
    void activate();

    // The address's "Copy" action and context menu; null for the placeholder.
    CopyableText *copyable() const { return m_copyable; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Address m_address;
    UrlLauncher *m_launcher;
    bool m_failed = false;
    CopyableText *m_copyable = nullptr;
};

} // namespace vozurive
