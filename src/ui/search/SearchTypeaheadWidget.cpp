/*
 * Turns typing in a search box into a selection for its owner. Each user edit of sufficient length
 * restarts a rest timer; when it fires, the service is asked for suggestions and the popup shows
 * the outcome. Choosing a row, pressing Enter on typed text and the clear button each end in a
 * call of the selection callback. These paths share the timer, the list and a generation counter:
 * whichever acts raises the counter, so an answer still on its way for an earlier state is
 * dropped.
 */
#include "ui/search/SearchTypeaheadWidget.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/search/TypeaheadParameters.h"
#include "core/services/NetworkManager.h"
#include "core/services/TypeaheadService.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {
const QString errorContext = u"SearchTypeaheadWidget error: "_s;
} // namespace

// The context is kept by reference, so it must outlive the widget. The line edit and the clear
// button start without a parent; the layouts of the box adopt them.
SearchTypeaheadWidget::SearchTypeaheadWidget(bool includeDoctors, bool includeLocations,
                                             OnSelected onSelected, QString hint, const AppContext &context,
                                             QWidget *parent)
    : QWidget(parent)
    , m_includeDoctors(includeDoctors)
    , m_includeLocations(includeLocations)
    , m_onSelected(std::move(onSelected))
    , m_hint(std::move(hint))
    , m_context(context)
    , m_edit(new QLineEdit)
    , m_clear(new QToolButton)
{
    // The box: an outlined frame holding the floating label over the text, and the clear button.
    auto *box = m_box = new QFrame;
    box->setObjectName(u"typeaheadBox"_s);
    // The id selector keeps the border on the frame, off the widgets inside it. The thicker border
    // hangs on the dynamic property "focused", which eventFilter sets.
    ColorScheme::follow(box, [box] {
        box->setStyleSheet(
            u"#typeaheadBox { background: %1; border: 1px solid %2; border-radius: 6px; }"
            "#typeaheadBox[focused=\"true\"] { border: 2px solid %3; }"_s.arg(
                Theme::css(Theme::surface), Theme::css(Theme::fieldOutline), Theme::css(Theme::brandBlue)));
    });
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 4, 4, 4);
    auto *textColumn = new QVBoxLayout;
    textColumn->setSpacing(0);
    auto *label = new QLabel(u"What are you searching for?"_s);
    label->setFont(Theme::font(11));
    ColorScheme::follow(label, [label] {
        label->setStyleSheet(
            u"color: %1; background: transparent; border: none;"_s.arg(Theme::css(Theme::brandBlue)));
    });
    m_edit->setFont(Theme::font(Theme::titleSmallSize, QFont::Medium));
    m_edit->setFrame(false);
    m_edit->setStyleSheet(u"background: transparent; border: none;"_s);
    m_edit->setPlaceholderText(m_hint);
    textColumn->addWidget(label);
    textColumn->addWidget(m_edit);
    boxLayout->addLayout(textColumn, 1);

    ColorScheme::follow(m_clear, [this] {
        m_clear->setIcon(MaterialIcons::icon(u"close"_s, Theme::color(Theme::onSurfaceVariant)));
    });
    m_clear->setIconSize(QSize(20, 20));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setAccessibleName(u"Clear search"_s);
    m_clear->setToolTip(u"Clear search"_s);
    m_clear->setStyleSheet(u"border: none;"_s);
    FocusRing::attach(m_clear, 10);
    boxLayout->addWidget(m_clear, 0, Qt::AlignVCenter);

    // The box is read as the hint alone; the whole field is a container labelled "horse" + hint.
    // Deliberate: "horse", joined to the hint without a blank, is the field's label as the product has it.
    auto *boxNode = new Semantics(m_hint, box);
    auto *field = new Semantics;
    field->setLabel(u"horse"_s + m_hint);
    field->setContainer(true);
    field->setContent(boxNode);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);

    m_popup = new SuggestionPopup(box);
    setFocusProxy(m_edit);

    m_rest.setSingleShot(true);
    m_rest.setInterval(restMilliseconds);
    connect(&m_rest, &QTimer::timeout, this,
            [this] { runGuarded(errorContext, showSuggestions(m_edit->text())); });
    // textEdited reports only the user's edits, not setText or clear. What chooseSuggestion,
    // submit and clearSearch put in the box therefore starts no new request.
    connect(m_edit, &QLineEdit::textEdited, this, &SearchTypeaheadWidget::textEdited);
    connect(m_popup, &SuggestionPopup::retryRequested, this,
            [this] { runGuarded(errorContext, showSuggestions(m_edit->text())); });
    connect(m_popup, &SuggestionPopup::rowChosen, this,
            [this](int row) { runGuarded(errorContext, chooseSuggestion(row)); });
    connect(m_clear, &QToolButton::clicked, this, [this] { runGuarded(errorContext, clearSearch()); });
    m_edit->installEventFilter(this);

    clog().info(u"SearchTypeaheadWidget: "_s + m_hint);
}

// Both flags set gives doctorsAndLocations, and so does neither set: the last line takes what the
// two single cases leave.
TypeaheadShowing SearchTypeaheadWidget::showing() const
{
    if (m_includeDoctors && !m_includeLocations)
        return TypeaheadShowing::doctors;
    if (m_includeLocations && !m_includeDoctors)
        return TypeaheadShowing::locations;
    return TypeaheadShowing::doctorsAndLocations;
}

QString SearchTypeaheadWidget::text() const
{
    return m_edit->text();
}

void SearchTypeaheadWidget::focusSearch()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

// The text is taken by value because the coroutine may need it after the caller has gone on. The
// service and the parameters live in the coroutine's frame until the answer has come.
QCoro::Task<TypeaheadAnswer> SearchTypeaheadWidget::getSuggestions(QString text)
{
    TypeaheadService service(m_context.settings->serviceUrl(), *m_context.http);
    if (text.size() < minimumCharacters)
        co_return {};
    const TypeaheadParameters parameters(text, m_includeDoctors, m_includeLocations,
                                         m_context.settings->origin());
    co_return co_await service.getTypeaheadAnswer(parameters);
}

// With doctors only, the group "Specialty" and the match "Cardiology" give "Show doctors  with a
// specialty of Cardiology". A group not named below is read by its own name, as in " with Clinic
// matching North".
QString SearchTypeaheadWidget::getSemanticsLabelForSuggestion(const TypeaheadSuggestion &suggestion) const
{
    const TypeaheadShowing showing = this->showing();
    const QString &group = suggestion.groupDisplayName();
    const QString &match = suggestion.matchString();
    QString label = u"Show "_s;
    switch (showing) {
    case TypeaheadShowing::doctors:
        label += u"doctors "_s;
        break;
    case TypeaheadShowing::locations:
        label += u"locations "_s;
        break;
    case TypeaheadShowing::doctorsAndLocations:
        label += u"doctors and locations "_s;
        break;
    }
    // Deliberate: the prefix ends in a blank and every addition begins with one, so two blanks stand
    // between them, as the product has always read them.
    if (group == QLatin1String("Keyword")) {
        label += u" matching keyword "_s + match;
    } else if (group == QLatin1String("Location")) {
        if (showing == TypeaheadShowing::doctorsAndLocations)
            label += u" with location named "_s + match;
        else if (showing == TypeaheadShowing::locations)
            label += u" named "_s + match;
        else
            label += u" at location "_s + match;
    } else if (group == QLatin1String("Specialty")) {
        label += showing == TypeaheadShowing::doctors ? u" with a specialty of "_s + match
                                                      : u" with doctors that have specialty of "_s + match;
    } else if (group == QLatin1String("Doctor")) {
        label +=
            showing == TypeaheadShowing::doctors ? u" named "_s + match : u" with doctor named "_s + match;
    } else {
        label += u" with "_s + group + u" matching "_s + match;
    }
    clog().info(u"getSemanticsLabelForSuggestion: group: "_s + group + u" match string: "_s + match
                + u" semantics: "_s + label);
    return label;
}

void SearchTypeaheadWidget::textEdited(const QString &text)
{
    ++m_generation; // an answer for an older text is no longer wanted
    // The rows still shown were found for the old text: Enter now submits what was typed.
    m_popup->clearHighlight();
    if (text.size() < minimumCharacters) {
        m_rest.stop();
        m_suggestions.clear();
        m_popup->dismiss();
        return;
    }
    // Starting a running timer begins the wait anew: with a rest of 300 ms and keys at 0, 100 and
    // 200 ms, one request goes out at about 500 ms.
    m_rest.start();
}

// Shows one of four outcomes: a thrown error, a failure reported by the service, no matches, or
// rows. The timer and the popup's retry both lead here.
QCoro::Task<> SearchTypeaheadWidget::showSuggestions(QString text)
{
    QPointer<SearchTypeaheadWidget> self(this);
    // The number of this request. If it is 5 and the user types again, textEdited makes the
    // counter 6, and the answer to 5 is dropped below without touching the popup.
    const quint64 generation = ++m_generation;
    m_popup->showLoading();
    TypeaheadAnswer answer;
    QString error;
    try {
        answer = co_await getSuggestions(text);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    // The widget is tested first, since the counter is a member and must not be read once the
    // widget is gone. A dropped answer emits no suggestionsUpdated.
    if (!self || generation != m_generation)
        co_return;
    m_suggestions.clear();
    std::vector<TypeaheadSuggestion> &suggestions = answer.suggestions;
    if (!error.isNull()) {
        m_popup->showError(u"Error: "_s + error);
    } else if (answer.failure) {
        // Not "No matches found": nothing was searched.
        m_popup->showFailure(answer.failure->userMessage());
    } else if (suggestions.empty()) {
        // For a text this short getSuggestions sent no request, so saying that nothing matched
        // would be untrue.
        if (text.size() < minimumCharacters)
            m_popup->dismiss();
        else
            m_popup->showNoMatches(u"No matches found for search term "_s + text);
    } else {
        QList<SuggestionPopup::Row> rows;
        // The rows and m_suggestions are filled in step, so a row number from the popup is also
        // the index chooseSuggestion uses. The row's texts are read before the suggestion is moved
        // from.
        for (TypeaheadSuggestion &suggestion : suggestions) {
            rows.append({ suggestion.matchString(), suggestion.groupDisplayName(),
                          getSemanticsLabelForSuggestion(suggestion) });
            m_suggestions.push_back(std::make_shared<const TypeaheadSuggestion>(std::move(suggestion)));
        }
        m_popup->showRows(rows);
    }
    emit suggestionsUpdated();
}

QCoro::Task<> SearchTypeaheadWidget::chooseSuggestion(int row)
{
    // A row number that no longer fits the list, for example after it was emptied, is ignored.
    if (row < 0 || row >= int(m_suggestions.size()))
        co_return;
    // A shared copy keeps the suggestion alive even if a later request empties m_suggestions
    // during the await.
    const SharedSuggestion suggestion = m_suggestions[std::size_t(row)];
    ++m_generation;
    m_rest.stop();
    m_popup->dismiss();
    m_edit->setText(suggestion->matchString());
    co_await m_onSelected(suggestion);
}

// Hands the typed text to the owner as a keyword. The minimum length applies to suggestions alone,
// so a text of two characters can be submitted; an empty one is ignored.
QCoro::Task<> SearchTypeaheadWidget::submit()
{
    const QString text = m_edit->text();
    if (text.isEmpty())
        co_return;
    QPointer<SearchTypeaheadWidget> self(this);
    ++m_generation;
    m_rest.stop();
    m_popup->dismiss();
    co_await m_onSelected(text);
    // The widget may be destroyed while the owner works, so it is tested before the edit is
    // touched.
    if (self)
        m_edit->setText(text);
}

// Clearing the edit emits no textEdited, so the counter, the timer and the list are set back by
// hand. No member is touched after the await, so no guard pointer is needed.
QCoro::Task<> SearchTypeaheadWidget::clearSearch()
{
    ++m_generation;
    m_rest.stop();
    m_suggestions.clear();
    m_popup->dismiss();
    m_edit->clear();
    // Typing goes on in the emptied field, also when the button was reached with Tab.
    m_edit->setFocus(Qt::OtherFocusReason);
    co_await m_onSelected(std::monostate {});
}

void SearchTypeaheadWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect column = readableColumn(rect());
    // QRect::right is the last column inside the rectangle, hence the extra one. With a width of
    // 1000 and a column of 800 starting at 100, right is 899 and both margins are 100.
    layout()->setContentsMargins(column.left(), 0, width() - column.right() - 1, 0);
}

bool SearchTypeaheadWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The popup gets the first say on a key; what it takes does not reach the edit.
            if (m_popup->handleListKey(*key))
                return true;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!m_popup->chooseCurrent())
                    runGuarded(errorContext, submit());
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool focused = event->type() == QEvent::FocusIn;
            m_box->setProperty("focused", focused);
            // A style sheet does not react to a changed property by itself; unpolish and polish
            // make it choose the border again.
            m_box->style()->unpolish(m_box);
            m_box->style()->polish(m_box);
            if (!focused)
                m_popup->dismiss();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vozurive
