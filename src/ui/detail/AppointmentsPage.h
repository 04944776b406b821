#pragma once

#include "core/search/AppointmentSlot.h"
#include "core/search/SlotsResponse.h"
#include "ui/app/PageRequests.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vozurive {

struct AppContext;
class PageAppBar;

// A doctor's free appointments of the next 14 days, as the service gives them: grouped by day and,
// within a day, by location, each a button named with its day, time and place ("Monday 4 January,
// 9:30 AM, Fremont Clinic", in Pacific time as the soonest appointment is shown). Choosing one with
// a booking link first says which site it opens, in a bar the user accepts or cancels, and then
// opens it with the program's referral added; a slot with only a phone number calls it. With no
// slots, or when the service cannot give them, the page says so and offers the doctor's phone.
// Escape closes the confirmation while it has the focus, and the page otherwise.
class AppointmentsPage : public QWidget
{
    Q_OBJECT

public:
    AppointmentsPage(AppointmentsRequest request, const AppContext &context, QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_appBar; }
    // Asks the service for the slots and shows them when they come.
    void load();

    // "Monday 4 January, 9:30 AM, Fremont Clinic".
    static QString slotName(const AppointmentSlot &slot);

    const QList<QPushButton *> &slotButtons() const { return m_slotButtons; }
    // What the page says above the slots (loading, none, the failure); empty with slots shown.
    QString statusText() const;
    QPushButton *phoneButton() const { return m_phone; }
    // The bar that asks before a booking site opens, and its two buttons.
    QWidget *confirmation() const { return m_confirmation; }
    QPushButton *openSiteButton() const { return m_openSite; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // The answer (or the failure) is shown.
    void shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> fetch();
    void showAnswer(const SlotsResponse &response);
    void showStatus(const QString &text);
    void addSlots(const QList<AppointmentSlot> &freeSlots);
    // The button that chooses the slot, named with its day, time and place.
    QPushButton *slotButton(const AppointmentSlot &slot);
    void choose(const AppointmentSlot &slot);
    void askToOpen(const QUrl &link);
    void openConfirmed();
    QCoro::Task<> launch(QUrl link);
    void closeConfirmation();
    void call(const QString &number);

    AppointmentsRequest m_request;
    const AppContext &m_context;
    PageAppBar *m_appBar;
    QLabel *m_status;
    QWidget *m_confirmation;
    QLabel *m_confirmationText;
    QPushButton *m_openSite;
    QPushButton *m_cancel;
    QPushButton *m_phone;
    QVBoxLayout *m_days;
    QList<QPushButton *> m_slotButtons;
    QUrl m_pendingLink;
    // The slot button the confirmation was asked from, which gets the focus back.
    QPushButton *m_chosenButton = nullptr;
};

} // namespace vozurive
