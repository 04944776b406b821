#pragma once

#include "core/search/SearchOrigin.h"
#include "core/settings/Settings.h"
#include "ui/app/PageRequests.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace vozurive {

struct AppContext;
class Navigator;
class PageAppBar;

// Turns the screens' page requests into pages on the navigator: a detail request shows a loading
// page while the record's detail is fetched by its identifier and then the page of the answer, or a
// page that says why not and may offer to try again; a raw answer opens the JSON viewer; a back
// request closes the page it came from; a settings request opens the settings page, whose choices it
// passes on to the main window; a saved request opens the page of saved records. The only place that pushes
// and pops, and the one place that fetches details: whoever asks only names the record. Details are fetched
// around the context's origin.
class PageRouter : public QObject
{
    Q_OBJECT

public:
    // `context` is where details are fetched from and what the detail pages share; it must outlive
    // the router.
    PageRouter(Navigator *navigator, PageRequests *requests, const AppContext &context,
               QObject *parent = nullptr);

    // Pushes `page`; its app bar's back action closes it.
    void open(QWidget *page, PageAppBar *appBar);
    // Closes the page that holds `widget`, when that page is on the stack.
    void close(QWidget *widget);
    // The name of the page shown, as a "Return to " link above it names it: a detail's record, the
    // title of a page with an app bar, "Vozurive" for the home screen. A page that is still loading
    // is passed over for the one under it.
    QString shownPageName() const;

    // Where the options come from for a detail whose request brings none (a saved record, a link):
    // the main window gives those loaded in this run, or those kept from an earlier one.
    using OptionsSource = std::function<std::shared_ptr<const SearchOptions>()>;
    void setOptionsSource(OptionsSource source) { m_optionsSource = std::move(source); }

signals:
    // Choices made on the settings page, for the main window to apply and keep.
    void originChosen(const SearchOrigin &origin);
    void serviceUrlChosen(const QString &url);
    void colorSchemeChosen(ColorSchemeChoice choice);

private:
    // Connects the app bar's back action to closing `page`.
    void closeOnBack(QWidget *page, PageAppBar *appBar);
    void openDetail(const DetailRequest &request);
    // Puts a loading page in the place of a detail's error page and asks for the detail again.
    void retryDetail(const DetailRequest &request, QWidget *errorPage);
    QCoro::Task<> showDetail(DetailRequest request, QPointer<QWidget> loading);
    QWidget *pageOf(QWidget *widget) const;
    // One settings page and one Saved page at a time: asked again, the open one gets the focus.
    // True when `page` is open.
    bool focusIfOpen(const QPointer<QWidget> &page);
    void openSettings();
    void openSaved();
    void openAppointments(const AppointmentsRequest &request);

    Navigator *m_navigator;
    const AppContext &m_context;
    QPointer<QWidget> m_settingsPage;
    QPointer<QWidget> m_savedPage;
    OptionsSource m_optionsSource;
};

} // namespace vozurive
