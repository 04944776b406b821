#pragma once

#include "core/search/SearchOrigin.h"
#include "core/settings/Settings.h"
#include "ui/widgets/StatusMessage.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vozurive {

struct AppContext;
class PageAppBar;
class PlaceSearchField;
class Semantics;

// The settings page: where searches are made from ("Search near", a place found through the
// service, or the default location) and the service address (checked by the same rule as
// --service-url, and asked whether it is up) and the colours (following the desktop, light or dark). It shows
// the choices as the context holds them and only reports new ones; the shell applies and keeps them.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    // `returnTo` names the screen the app bar's back arrow goes to.
    SettingsPage(const AppContext &context, const QString &returnTo, QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_appBar; }
    PlaceSearchField *placeField() const { return m_placeField; }
    QLabel *originText() const { return m_originText; }
    QPushButton *defaultLocationButton() const { return m_useDefault; }
    QLineEdit *serviceAddress() const { return m_address; }
    QPushButton *saveAddressButton() const { return m_saveAddress; }
    QPushButton *checkButton() const { return m_check; }
    // What the address actions found, with its state: a refused address, the check's result.
    StatusMessage *addressMessage() const { return m_addressMessage; }
    // "Follow the desktop", "Light" and "Dark", one checked, with the ColorSchemeChoice as id.
    QButtonGroup *colorSchemeChoices() const { return m_schemes; }

    // Shows the origin and the address the context holds now (after the shell applied a choice).
    void refresh();

signals:
    void originChosen(const SearchOrigin &origin);
    // A base URL that ServiceUrl accepted, different from the one in use.
    void serviceUrlChosen(const QString &url);
    void colorSchemeChosen(ColorSchemeChoice choice);
    // A check has said what it found.
    void checkFinished();

private:
    void saveAddress();
    QCoro::Task<> check();
    void setAddressMessage(const QString &message, StatusMessage::State state);

    const AppContext &m_context;
    PageAppBar *m_appBar;
    PlaceSearchField *m_placeField;
    QLabel *m_originText;
    Semantics *m_originNode;
    QPushButton *m_useDefault;
    QLineEdit *m_address;
    QPushButton *m_saveAddress;
    QPushButton *m_check;
    StatusMessage *m_addressMessage;
    Semantics *m_addressMessageNode;
    QButtonGroup *m_schemes;
    quint64 m_checkGeneration = 0;
};

} // namespace vozurive
