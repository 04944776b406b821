/*
 * Turns typed text into a list of places and reports the one the user picks. Typing restarts a
 * short pause; when it ends, or at once on Enter or retry, showPlaces() asks the service and fills
 * the popup. The popup rows and m_places are filled in the same order, so a row number from the
 * popup is an index into m_places. A generation counter goes up with every edit, lookup and
 * choice, and an answer that comes back under an older number is dropped.
 */
#include "ui/settings/PlaceSearchField.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/services/NetworkManager.h"
#include "core/services/PlacesService.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/widgets/ControlStyle.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {
const QString errorContext = u"PlaceSearchField error: "_s;
} // namespace

PlaceSearchField::PlaceSearchField(const AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_edit(new QLineEdit)
{
    m_edit->setAccessibleName(u"Search near"_s);
    m_edit->setAccessibleDescription(u"Type a city or ZIP code, then choose a place from the list"_s);
    m_edit->setPlaceholderText(u"City or ZIP code"_s);
    m_edit->setMaxLength(int(PlacesService::maxKeywordLength));
    ControlStyle::field(m_edit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);

    m_popup = new SuggestionPopup(m_edit);
    // Starting a running timer begins its interval again, so several quick keystrokes lead to one
    // lookup, after the last of them.
    m_rest.setSingleShot(true);
    m_rest.setInterval(SuggestionPopup::restMilliseconds);
    connect(&m_rest, &QTimer::timeout, this,
            [this] { runGuarded(errorContext, showPlaces(m_edit->text())); });
    // textEdited fires only for the user's own typing, not for setText(), so filling the box from
    // code, as choose() does, starts no lookup.
    connect(m_edit, &QLineEdit::textEdited, this, &PlaceSearchField::textEdited);
    connect(m_popup, &SuggestionPopup::retryRequested, this,
            [this] { runGuarded(errorContext, showPlaces(m_edit->text())); });
    connect(m_popup, &SuggestionPopup::rowChosen, this, &PlaceSearchField::choose);
    m_edit->installEventFilter(this);
}

QString PlaceSearchField::coordinatesText(const Place &place)
{
    // The locale is fixed so that the decimal point does not vary with the desktop's language. The
    // sign becomes a letter: a longitude of -118.35 is written "118.350° W", and zero counts as N
    // or E.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const auto degrees = [&](double value, QChar positive, QChar negative) -> QString {
        return locale.toString(std::abs(value), 'f', 3) + u"° "_s + (value < 0 ? negative : positive);
    };
    return degrees(place.latitude(), u'N', u'S') + u", "_s + degrees(place.longitude(), u'E', u'W');
}

QString PlaceSearchField::accessibleLabelFor(const Place &place)
{
    return u"Search near "_s + place.label();
}

void PlaceSearchField::textEdited(const QString &text)
{
    ++m_generation; // an answer for an older text is no longer wanted
    m_popup->clearHighlight();
    if (text.trimmed().size() < SuggestionPopup::minimumCharacters) {
        m_rest.stop();
        // The places go too, so that Enter cannot choose one that was found for the longer text.
        m_places.clear();
        m_popup->dismiss();
        return;
    }
    m_rest.start();
}

QCoro::Task<> PlaceSearchField::showPlaces(QString text)
{
    // Checked again because Enter and the retry button come here without passing through
    // textEdited(). `text` is taken by value, so the coroutine owns it while it waits.
    if (text.trimmed().size() < SuggestionPopup::minimumCharacters || !m_context.http)
        co_return;
    QPointer<PlaceSearchField> self(this);
    const quint64 generation = ++m_generation;
    // After Enter the pause may still be running, and its end would ask for the same text a second
    // time.
    m_rest.stop();
    m_popup->showLoading();
    // Built for each lookup, so a changed service address counts from the next one on.
    PlacesService service(m_context.settings->serviceUrl(), *m_context.http);
    PlacesAnswer answer = co_await service.getPlaces(text);
    // The field may have been destroyed during the wait, so `self` is tested before any member is
    // read. If this lookup was number 4 and the user typed on, the counter is at 5 and the answer
    // is dropped.
    if (!self || generation != m_generation)
        co_return;
    m_places.clear();
    m_placesFor = text;
    if (answer.failure) {
        m_popup->showFailure(answer.failure->userMessage(ServiceFailure::ShownOn::settingsPage));
    } else if (answer.places.empty()) {
        m_popup->showNoMatches(u"No places found for "_s + text.trimmed());
    } else {
        QList<SuggestionPopup::Row> rows;
        for (Place &place : answer.places) {
            // The row is made before the place is moved into m_places, as the move may leave the
            // place empty.
            rows.append({ place.label(), coordinatesText(place), accessibleLabelFor(place) });
            m_places.push_back(std::move(place));
        }
        m_popup->showRows(rows);
    }
    emit placesUpdated();
}

void PlaceSearchField::choose(int row)
{
    if (row < 0 || row >= int(m_places.size()))
        return;
    const Place place = m_places[std::size_t(row)];
    // Makes a lookup still under way outdated; its answer would otherwise open the list again
    // after the choice.
    ++m_generation;
    m_rest.stop();
    m_popup->dismiss();
    m_edit->setText(place.label());
    clog().info(u"Search near chosen: "_s + place.label());
    emit placeChosen(place);
}

bool PlaceSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::ShortcutOverride) {
            // While the list is open, Escape closes it rather than the page.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_popup->isOpen()) {
                // Accepting the override makes Qt deliver Escape to the box as a normal key press
                // instead of triggering a shortcut. That press then reaches handleListKey() below.
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (m_popup->handleListKey(*key))
                return true;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (m_popup->chooseCurrent())
                    return true;
                // The first place, when the list shows places found for the text as it stands.
                if (m_popup->isOpen() && !m_places.empty() && m_placesFor == m_edit->text()) {
                    // The text has to match as well: places found for "Long" are not chosen once
                    // the box says "Long B"; a new lookup starts instead.
                    choose(0);
                } else {
                    // Without waiting for the pause: the user asked.
                    runGuarded(errorContext, showPlaces(m_edit->text()));
                }
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_popup->dismiss();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vozurive
