/*
 * Asks the service for free appointments, shows them as time buttons under day and place headings,
 * and takes a chosen one on to a booking site or a phone call. load() starts the fetch()
 * coroutine, whose answer showAnswer() turns into either a status text with an optional call
 * button or the list of slots. A click on a slot goes through choose(); a usable link waits in
 * m_pendingLink until the user confirms it in the row at the top. The page can be destroyed while
 * a coroutine is suspended, so each one checks a QPointer before touching the page again.
 */
#include "ui/detail/AppointmentsPage.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/records/Contact.h"
#include "core/records/Doctor.h"
#include "core/services/BookingLink.h"
#include "core/services/NetworkManager.h"
#include "core/services/SlotsService.h"
#include "core/settings/AppSettings.h"
#include "core/util/PhoneFormatter.h"
#include "ui/app/AppContext.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BodyText.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/ReadableScrollArea.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SnackBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The locale is fixed so that day names and AM/PM match the page's English text whatever the
// system language is.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The day is that of the Pacific clock, not of UTC or the local machine: a start at 06:30 UTC on 5
// January counts as 4 January, 22:30. The text also serves as the key by which slots are grouped.
QString dayText(const QDateTime &start)
{
    return english().toString(Doctor::pacificWallClock(start).date(), u"dddd d MMMM"_s);
}

QString timeText(const QDateTime &start)
{
    return english().toString(Doctor::pacificWallClock(start).time(), u"h:mm AP"_s);
}

QString placeOf(const AppointmentSlot &slot)
{
    // Slots without a location name share this placeholder, so those of one day form a single
    // group.
    return slot.locationName.value_or(u"Location not given"_s);
}

// The slots (ordered by start) in groups of one day and place: the days in order, within a day
// the places in the order of their first slot, each with all of its times, so that places whose
// times alternate are each shown once.
QList<QList<AppointmentSlot>> byDayAndPlace(const QList<AppointmentSlot> &freeSlots)
{
    QList<QList<AppointmentSlot>> groups;
    // Kept as an index because appending can move the list's storage and would leave an iterator
    // dangling.
    qsizetype dayStart = 0; // the first group of the current day
    for (const AppointmentSlot &slot : freeSlots) {
        // A new day moves the search start past all earlier groups. Slots at A 9:00, B 9:30 and A
        // 10:00 give the groups A (9:00, 10:00) and B (9:30); dayStart is then 2 for the next day,
        // where A gets a new group. This relies on the slots being ordered by start.
        if (!groups.isEmpty() && dayText(groups.constLast().constFirst().start) != dayText(slot.start))
            dayStart = groups.size();
        const auto place = std::find_if(groups.begin() + dayStart, groups.end(), [&slot](const auto &group) {
            return placeOf(group.constFirst()) == placeOf(slot);
        });
        if (place == groups.end())
            groups.append({ slot });
        else
            place->append(slot);
    }
    return groups;
}

// The site a link goes to. A host in another script is also named as it is sent ("xn--…"), so that
// a look-alike of a known site's name cannot pass for it.
QString siteOf(const QUrl &link)
{
    // For a plain ASCII host both forms are equal and the name is given once.
    const QString shown = link.host();
    const QString sent = link.host(QUrl::EncodeUnicode);
    return shown == sent ? shown : shown + u" ("_s + sent + u')';
}

// A button of the page: brand blue, with a focus ring a keyboard user sees.
QPushButton *pageButton(const QString &text)
{
    auto *button = new QPushButton(text);
    // The colours are written into the style text itself, so the sheet is built in a callback that
    // can run again for other colours. The resting border is as wide as the focus ring, which
    // keeps the button's size steady when it gains focus.
    ColorScheme::follow(button, [button] {
        button->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: 2px solid %1; border-radius: 8px;"
            " padding: 4px 10px; }"
            "QPushButton:focus { border: 2px solid %3; }"
            "QPushButton:pressed { background: %4; }"_s.arg(
                Theme::css(Theme::brandFill), Theme::css(Theme::onBrand), Theme::css(Theme::focusOnBlue),
                Theme::css(Theme::brandBluePressed)));
    });
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

SectionHeading *heading(const QString &text, qreal size)
{
    SectionHeading::Options options;
    options.fontSize = size;
    options.maxLines = 2;
    options.ellipsis = true;
    return new SectionHeading(text, options);
}

} // namespace

// Builds the page in its waiting state and sends no request; that is left to load(). The title
// reads m_request because the parameter has been moved from by then, which requires m_request to
// be declared before m_appBar. The widgets made here without a parent get one when the layouts
// take them in.
AppointmentsPage::AppointmentsPage(AppointmentsRequest request, const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_context(context)
    , m_appBar(new PageAppBar(u"Appointments with "_s + m_request.name, this))
    , m_status(bodyText(u"Looking for open appointments…"_s))
    , m_confirmation(new QWidget)
    , m_confirmationText(bodyText())
    , m_openSite(pageButton(u"Open site"_s))
    , m_cancel(pageButton(u"Cancel"_s))
    , m_phone(pageButton(QString()))
    , m_days(new QVBoxLayout)
{
    setObjectName(u"AppointmentsPage"_s);
    setAutoFillBackground(true);
    ColorScheme::setPaletteColor(this, QPalette::Window, Theme::surface);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);

    auto *confirmRow = new QHBoxLayout(m_confirmation);
    confirmRow->setContentsMargins(16, 8, 16, 8);
    confirmRow->addWidget(m_confirmationText, 1);
    confirmRow->addWidget(m_openSite);
    confirmRow->addWidget(m_cancel);
    m_confirmation->hide();
    // The confirmation row sits outside the scroll area, so it stays in view however far down the
    // chosen slot is.
    page->addWidget(m_confirmation);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    m_status->setObjectName(u"appointmentsStatus"_s);
    column->addWidget(m_status);
    column->addWidget(m_phone, 0, Qt::AlignLeft);
    m_phone->hide();
    m_days->setSpacing(8);
    column->addLayout(m_days);
    column->addStretch(1);
    page->addWidget(new ReadableScrollArea(body), 1);

    // Escape has to be caught on whichever of the two buttons has the focus; see eventFilter.
    for (QPushButton *button : { m_openSite, m_cancel })
        button->installEventFilter(this);
    connect(m_openSite, &QPushButton::clicked, this, &AppointmentsPage::openConfirmed);
    connect(m_cancel, &QPushButton::clicked, this, &AppointmentsPage::closeConfirmation);
    connect(m_phone, &QPushButton::clicked, this, [this] { call(m_request.phone); });
    setFocusProxy(m_appBar->backButton());
}

QString AppointmentsPage::slotName(const AppointmentSlot &slot)
{
    return dayText(slot.start) + u", "_s + timeText(slot.start) + u", "_s + placeOf(slot);
}

QString AppointmentsPage::statusText() const
{
    // isHidden() asks about the label's own state, so the text is also returned while the window
    // is not on screen, when isVisible() would be false.
    return m_status->isHidden() ? QString() : m_status->text();
}

// Meant to be called once per page, because addSlots adds to the list without emptying it. Connect
// to shown() beforehand: without network access fetch() runs through without suspending, and the
// signal is emitted before this returns.
void AppointmentsPage::load()
{
    runGuarded(u"Error getting appointments: "_s, fetch());
}

QCoro::Task<> AppointmentsPage::fetch()
{
    const QPointer<AppointmentsPage> self(this);
    if (!m_context.http) {
        showAnswer(SlotsResponse::failed(
            m_request.id,
            ServiceFailure { ServiceFailure::Kind::unreachable, u"No network access"_s, std::nullopt }));
        co_return;
    }
    // The service object lives in the coroutine's frame, so it lasts until the awaited answer is
    // in.
    SlotsService service(m_context.settings->serviceUrl(), *m_context.http);
    std::optional<SlotsResponse> response;
    try {
        QCoro::Task<SlotsResponse> asking = service.getSlots(m_request.id);
        response = co_await std::move(asking);
    } catch (const std::exception &error) {
        // The failure is only logged here and the response stays empty. What to show is decided
        // below, once it is known that the page still exists.
        clog().error(u"Error getting appointments: "_s + QString::fromUtf8(error.what()), error);
    }
    // This must come before the first use of a member after the wait.
    if (!self)
        co_return;
    // An exception is turned into an ordinary failure answer, so the page does not remain at
    // "Looking for open appointments…".
    if (!response)
        response = SlotsResponse::failed(
            m_request.id,
            ServiceFailure { ServiceFailure::Kind::unreadableAnswer, u"Unreadable answer"_s, std::nullopt });
    // Cancelled as the window closed: there is nobody left to tell.
    if (response->failure() && response->failure()->kind == ServiceFailure::Kind::cancelled)
        co_return;
    showAnswer(*response);
}

void AppointmentsPage::showAnswer(const SlotsResponse &response)
{
    const QString days = QString::number(SlotsService::defaultDays);
    // The order matters: a failed or unknown answer must not be reported as "no open
    // appointments", which would be a statement about the calendar.
    if (response.failure())
        showStatus(u"Open appointments cannot be shown now. "_s + response.failure()->userMessage());
    else if (response.isUnknownRecord())
        showStatus(u"The service has no appointments for "_s + m_request.name + u'.');
    else if (response.freeSlots().isEmpty())
        showStatus(u"No open appointments in the next "_s + days + u" days."_s);
    else
        addSlots(response.freeSlots());
    // Emitted for every outcome that reaches this point, failures included; a cancelled request
    // returns earlier and emits nothing.
    emit shown();
}

void AppointmentsPage::showStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setAccessibleName(text);
    m_status->show();
    // When no slots can be listed, calling is the way left to the user, so the button appears if
    // the request has a number.
    if (!m_request.phone.isEmpty()) {
        const QString number = PhoneFormatter::formatPhoneNumber(m_request.phone);
        m_phone->setText(u"Call "_s + number);
        m_phone->setAccessibleName(u"Call "_s + m_request.name + u" at "_s + number);
        m_phone->show();
    }
}

void AppointmentsPage::addSlots(const QList<AppointmentSlot> &freeSlots)
{
    // The times are the Pacific wall clock, as the soonest time on the cards is, wherever the
    // doctor practises: say so before the first one.
    const QString note = u"Free appointments of the next "_s + QString::number(SlotsService::defaultDays)
        + u" days, in Pacific time."_s;
    m_status->setText(note);
    m_status->setAccessibleName(note);
    m_status->show();
    QString day;
    QVBoxLayout *dayColumn = nullptr;
    for (const QList<AppointmentSlot> &group : byDayAndPlace(freeSlots)) {
        const AppointmentSlot &first = group.constFirst();
        // Groups of one day follow each other, so a day's heading and column are made at its first
        // group and reused by the rest. The day text starts out empty, so for a valid start the
        // column exists before the first place heading is added.
        if (dayText(first.start) != day) {
            day = dayText(first.start);
            dayColumn = new QVBoxLayout;
            dayColumn->setSpacing(4);
            dayColumn->addWidget(heading(day, Theme::titleMediumSize + 2));
            m_days->addLayout(dayColumn);
        }
        dayColumn->addWidget(heading(placeOf(first), Theme::bodyMediumSize));
        auto *box = new QWidget;
        auto *times = new FlowLayout(box, 8);
        dayColumn->addWidget(box);
        for (const AppointmentSlot &slot : group)
            times->addWidget(slotButton(slot));
    }
}

QPushButton *AppointmentsPage::slotButton(const AppointmentSlot &slot)
{
    QPushButton *button = pageButton(timeText(slot.start));
    // The button shows only the time, as the headings give day and place. Someone who reaches it
    // by keyboard with a screen reader may not have heard those, so the accessible name carries
    // all three.
    button->setAccessibleName(slotName(slot));
    QString what = slot.serviceType.value_or(QString());
    // The phone note appears only where no link is given. A service type of "Checkup" then reads
    // "Checkup. Booked by phone".
    if (!slot.bookingLink && slot.bookingPhone)
        what += (what.isEmpty() ? QString() : u". "_s) + u"Booked by phone"_s;
    button->setAccessibleDescription(what);
    button->setToolTip(what.isEmpty() ? slotName(slot) : slotName(slot) + u" ("_s + what + u')');
    // The slot is captured by value because the response it came from is gone by the time of a
    // click. The button is remembered so that closing the confirmation can return the focus to it.
    connect(button, &QPushButton::clicked, this, [this, button, slot] {
        m_chosenButton = button;
        choose(slot);
    });
    m_slotButtons.append(button);
    return button;
}

// Tries the online link first, then the slot's phone number, and only then tells the user that
// booking is not possible. A refused link therefore still leads to a call if there is a number.
void AppointmentsPage::choose(const AppointmentSlot &slot)
{
    clog().info(u"Appointment chosen: "_s + slotName(slot));
    QString why;
    if (slot.bookingLink) {
        const QUrl link = BookingLink::accepted(*slot.bookingLink, &why);
        if (link.isValid()) {
            askToOpen(link);
            return;
        }
        clog().info(u"Booking link refused: "_s + why);
    }
    if (slot.bookingPhone) {
        call(*slot.bookingPhone);
        return;
    }
    // The reason is filled in only when a link was refused, so an empty one means that the slot
    // offered neither link nor number.
    const QString message = why.isEmpty()
        ? u"This appointment cannot be booked from here."_s
        : u"This appointment's booking link cannot be opened: "_s + why + u'.';
    SnackBar::showMessage(this, message);
}

void AppointmentsPage::askToOpen(const QUrl &link)
{
    // Nothing is opened yet: the link is parked here until openConfirmed() takes it or
    // closeConfirmation() clears it. Choosing another slot replaces it.
    m_pendingLink = link;
    const QString text = u"This opens "_s + siteOf(link) + u" in your browser to book the appointment."_s;
    m_confirmationText->setText(text);
    m_openSite->setAccessibleName(u"Open "_s + siteOf(link));
    m_openSite->setAccessibleDescription(text);
    m_confirmation->show();
    // Moving the focus lets Enter or Space confirm, and it brings Escape to the event filter.
    m_openSite->setFocus(Qt::OtherFocusReason);
}

void AppointmentsPage::openConfirmed()
{
    // The link is copied out first because closeConfirmation() clears m_pendingLink. A new
    // referral is made for each opening.
    const QUrl link = BookingLink::withReferral(m_pendingLink, BookingLink::newReferral());
    closeConfirmation();
    if (m_context.launcher && link.isValid())
        runGuarded(u"Error opening the booking site: "_s, launch(link));
}

// The link is taken by value: openConfirmed() returns while the launch may still be pending, and a
// reference to its local variable would dangle.
QCoro::Task<> AppointmentsPage::launch(QUrl link)
{
    const QPointer<AppointmentsPage> self(this);
    clog().info(u"Opening the booking site "_s + link.host());
    QCoro::Task<bool> launching = m_context.launcher->launch(link);
    const bool opened = co_await std::move(launching);
    // The message needs the page as its parent, so it is dropped if the page went away during the
    // launch.
    if (!opened && self)
        SnackBar::showMessage(this, u"Unable to open "_s + siteOf(link));
}

void AppointmentsPage::closeConfirmation()
{
    m_pendingLink.clear();
    m_confirmation->hide();
    // Hiding the row takes away the button that had the focus, so the focus goes back to the slot
    // the user came from.
    if (m_chosenButton)
        m_chosenButton->setFocus(Qt::OtherFocusReason);
}

void AppointmentsPage::call(const QString &number)
{
    // Both the page's own number and a slot's number arrive here, and an empty one is ignored.
    if (number.isEmpty())
        return;
    ClickableContact::activateContact(Contact(number, u"Phone"_s), m_context.launcher, this);
}

bool AppointmentsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Escape on the confirmation cancels it, before the page's own Escape closes the page.
    const bool onConfirmation = watched == m_openSite || watched == m_cancel;
    if (onConfirmation && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it stops an Escape
        // shortcut from firing and makes the key arrive as a normal KeyPress, and only that second
        // event closes the row, so one press acts once.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            closeConfirmation();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vozurive
