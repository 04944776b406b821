#pragma once

#include "core/search/SearchOrigin.h"
#include "core/settings/Settings.h"
#include "ui/app/PageRequests.h"
#include "ui/shell/Navigator.h"

#include <QObject>
#include <QPointer>
#include <QWidgetList>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace vozurive {

struct AppContext;
class LazyCardList;
class PageAppBar;
class SearchMatches;

// Turns the screens' page requests into pages on the navigator: a detail request shows a loading
// page while the record's detail is fetched by its identifier and then the page of the answer, or a
// page that says why not and may offer to try again; a raw answer opens the JSON viewer; a back
// request closes the page it came from; a settings request opens the settings page, whose choices it
// passes on to the main window; a saved request opens the page of saved records. The only place that pushes
// and pops, and the one place that fetches details: whoever asks only names the record. Details are fetched
// around the context's origin.
//
// A card of the home screen's result list starts the chain of its record: the card is marked as the
// chosen one, and its detail, and whatever opens from there (the records it links to, the JSON
// viewer), stack up in the detail pane beside the list while the window is at least sideBySideWidth
// wide, or are pushed above the home screen in a narrower one. Resizing across that width moves the
// chain's pages between the two, the same widgets with their scroll positions and the focus. When the
// chain's last page closes, the chosen card gets the focus back.
class PageRouter : public QObject
{
    Q_OBJECT

public:
    // `context` is where details are fetched from and what the detail pages share; it must outlive
    // the router.
    PageRouter(Navigator *navigator, PageRequests *requests, const AppContext &context,
               QObject *parent = nullptr);

    // Windows at least this wide show the chosen card's detail beside the result list.
    static constexpr int sideBySideWidth = 1100;

    // Pushes `page`; its app bar's back action closes it.
    void open(QWidget *page, PageAppBar *appBar);
    // Closes the page that holds `widget`, when that page is on a stack.
    void close(QWidget *widget);
    // The name of the page shown, as a "Return to " link above it names it: a detail's record, the
    // title of a page with an app bar, "Vozurive" for the home screen. A page that is still loading
    // is passed over for the one under it.
    QString shownPageName() const;

    // The stack of pages beside the result list (its first page an empty placeholder); nullptr until
    // a detail first opened there.
    Navigator *detailPane() const { return m_pane; }
    // Whether details of the list's cards open beside it now.
    bool isSideBySide() const;

    // Where the options come from for a detail whose request brings none (a saved record, a link):
    // the main window gives those loaded in this run, or those kept from an earlier one.
    using OptionsSource = std::function<std::shared_ptr<const SearchOptions>()>;
    void setOptionsSource(OptionsSource source) { m_optionsSource = std::move(source); }

signals:
    // Choices made on the settings page, for the main window to apply and keep.
    void originChosen(const SearchOrigin &origin);
    void serviceUrlChosen(const QString &url);
    void colorSchemeChosen(ColorSchemeChoice choice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Connects the app bar's back action to closing `page`.
    void closeOnBack(QWidget *page, PageAppBar *appBar);
    // Opens `page` where a page asked for from `from` goes: on the chosen card's chain (which a card of
    // the result list starts afresh) or pushed above everything.
    void openFrom(QWidget *from, QWidget *page, PageAppBar *appBar);
    // Puts `page` in the place of `existing` on whichever stack holds it; false when none does.
    bool replace(QWidget *existing, QWidget *page);
    void openDetail(const DetailRequest &request, QWidget *from);
    // Puts a loading page in the place of a detail's error page and asks for the detail again.
    void retryDetail(const DetailRequest &request, QWidget *errorPage);
    QCoro::Task<> showDetail(DetailRequest request, QPointer<QWidget> loading);
    // The page (on the navigator or in the pane) that holds `widget`, and the stack it is on.
    QWidget *pageOf(QWidget *widget) const;
    Navigator *stackOf(QWidget *page) const;
    SearchMatches *home() const;
    // The pane inside the home screen, made on first use; nullptr before the home screen is ready.
    Navigator *pane();
    // The pages of the chosen card's chain, bottom first, wherever they are.
    QWidgetList chainPages() const;
    // Closes every page of the chain and drops the card's mark.
    void closeChain();
    // After a page closed: the pane shows only with pages in it, and a chain that ended gives the
    // focus back to its card.
    void afterClose();
    // Moves the chain between the pane and the navigator when the window crossed the width.
    void placeChain();
    // One settings page and one Saved page at a time: asked again, the open one gets the focus.
    // True when `page` is open.
    bool focusIfOpen(const QPointer<QWidget> &page);
    void openSettings();
    void openSaved();
    void openAppointments(const AppointmentsRequest &request, QWidget *from);

    Navigator *m_navigator;
    const AppContext &m_context;
    QPointer<Navigator> m_pane;
    // The list whose chosen card started the chain.
    QPointer<LazyCardList> m_chosenList;
    QPointer<QWidget> m_settingsPage;
    QPointer<QWidget> m_savedPage;
    OptionsSource m_optionsSource;
};

} // namespace vozurive
