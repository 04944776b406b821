#pragma once

#include "core/json/Json.h"
#include "core/records/RecordKind.h"
#include "core/search/SearchOrigin.h"

#include <QObject>
#include <QString>
#include <memory>

namespace vozurive {

class SearchOptions;

// What opening a record's detail needs: which record it is, the texts shown while it loads and when
// it cannot be loaded, and what the detail page's back link names. It holds no reference to whoever
// asked, so a page can be opened, and asked for again, long after the asker is gone.
struct DetailRequest
{
    RecordKind kind = RecordKind::doctor;
    QString id;
    // The record's name, for the page shown when the fetch fails.
    QString name;
    QString loadingText;
    // Empty for a detail page without a "Return to " link.
    QString returnTo;
    // The options the detail screen takes its header texts from; may be null.
    std::shared_ptr<const SearchOptions> searchOptions;

    // "doctor" or "location".
    QString kindName() const { return toString(kind); }
    // The log context of a failed fetch: "Error getting doctor detail: " or the location's.
    QString errorContext() const
    {
        using namespace Qt::StringLiterals;
        return u"Error getting "_s + kindName() + u" detail: "_s;
    }
};

// What opening a doctor's open appointments needs: which record, its name for the page's title, and
// the phone number offered when there are no appointments to choose (empty when none is known).
struct AppointmentsRequest
{
    RecordKind kind = RecordKind::doctor;
    QString id;
    QString name;
    QString phone;
};

// The one way screens ask for pages. Cards, links and app bars call these; the shell's page router
// listens and is the only one that pushes and pops pages. A request may name the widget it comes
// from (the tapped card): the router opens the page where that widget is, beside the list or above
// it. A screen also asks here for a new search origin, which the main window sets.
class PageRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void requestDetail(const DetailRequest &request, QWidget *from = nullptr)
    {
        emit detailRequested(request, from);
    }
    void requestRawAnswer(const Json &answer, const QString &title, QWidget *from = nullptr)
    {
        emit rawAnswerRequested(answer, title, from);
    }
    // Closes the page that holds `widget`.
    void requestBack(QWidget *widget) { emit backRequested(widget); }
    // Opens the settings page.
    void requestSettings() { emit settingsRequested(); }
    // Opens the page of saved doctors and locations.
    void requestSaved() { emit savedRequested(); }
    // Opens the free appointments of a doctor.
    void requestAppointments(const AppointmentsRequest &request, QWidget *from = nullptr)
    {
        emit appointmentsRequested(request, from);
    }
    // Makes `origin` the place searches are made from; the main window changes the settings.
    void requestOrigin(const SearchOrigin &origin) { emit originRequested(origin); }

signals:
    void detailRequested(const DetailRequest &request, QWidget *from);
    void rawAnswerRequested(const Json &answer, const QString &title, QWidget *from);
    void backRequested(QWidget *widget);
    void settingsRequested();
    void savedRequested();
    void appointmentsRequested(const AppointmentsRequest &request, QWidget *from);
    void originRequested(const SearchOrigin &origin);
};

} // namespace vozurive
