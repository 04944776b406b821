/*
 * Builds one tappable row for a phone, fax or e-mail contact and turns a tap into the launch of a
 * tel: or mailto: link. The constructor lays out the icon and texts once; afterwards only the
 * highlight and the focus outline follow the row's state. A tap runs activate() and then
 * activateContact(), which starts a coroutine under runGuarded(). The coroutine awaits
 * launchContact(), which builds the link with uriOf() and asks the launcher whether it can open it
 * before opening it. The static functions need no row, so another widget can call or write to a
 * contact in the same way.
 */
#include "ui/widgets/ClickableContact.h"

#include "core/log/ErrorGuard.h"
#include "core/util/PhoneFormatter.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/CopyableText.h"
#include "ui/widgets/NamedSectionHeight.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int iconSize = 20;

TextBlock *styledText(const QString &text, const TextStyle &style, int maxLines)
{
    auto *block = new TextBlock(text);
    style.applyTo(block);
    block->setMaxLines(maxLines);
    // With the Ignored policy the layout disregards the text's natural width, so a long value
    // cannot force the row wider than its container.
    block->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return block;
}

TextBlock *linkText(const QString &text, int maxLines)
{
    return styledText(text, TextStyles::linkStyle(), maxLines);
}

// A number's label ("Primary", "Fax"): beside the link, in the link's size, but not dressed as one.
TextBlock *labelText(const QString &text)
{
    TextStyle style = TextStyles::linkStyle();
    style.underline = false;
    style.color = Theme::color(Theme::secondaryText);
    return styledText(text, style, 1);
}

// The coroutine goes on after its caller has returned, so it owns a copy of the contact and
// watches the anchor through a QPointer, which turns null when the widget is deleted. The launcher
// is a plain pointer and has to outlive the wait.
QCoro::Task<> activateAsync(Contact contact, UrlLauncher *launcher, QPointer<QWidget> anchor)
{
    const bool phone = contact.type() == ContactType::phone;
    // The message has to be composed before the launch below, which moves the contact away.
    const QString failure = phone ? u"Unable to call "_s + contact.phoneNumber().value_or(QString())
                                  : u"Unable to email "_s + contact.emailAddress().value_or(QString());
    const bool opened = co_await ClickableContact::launchContact(std::move(contact), launcher);
    // The widget may have left the screen while the launcher answered.
    if (!opened && anchor && anchor->isVisible())
        SnackBar::showMessage(anchor, failure);
}

} // namespace

QString toString(PhoneNumberTypeLocation location)
{
    switch (location) {
    case PhoneNumberTypeLocation::top:
        return u"PhoneNumberTypeLocation.top"_s;
    case PhoneNumberTypeLocation::bottom:
        return u"PhoneNumberTypeLocation.bottom"_s;
    case PhoneNumberTypeLocation::right:
        return u"PhoneNumberTypeLocation.right"_s;
    }
    // Reached only for a value outside the enumerators. Without a default case the compiler can
    // warn when a new enumerator is not handled.
    return {};
}

ClickableContact::ClickableContact(const Contact &contact, NamedSectionRegistry *bodyHeights, int index,
                                   PhoneNumberTypeLocation numberTypeLocation, UrlLauncher *launcher,
                                   QWidget *parent)
    : Tappable(parent)
    , m_contact(contact)
    , m_index(index)
    , m_numberTypeLocation(numberTypeLocation)
    , m_launcher(launcher)
    , m_copyable(new CopyableText(this, [this] { return displayValue(); }))
{
    setButton(true);
    setExcludeSemantics(true);
    const std::optional<QString> &label = isPhone() ? m_contact.numberType() : m_contact.emailType();
    // A contact with the label "Fax" is announced as "Fax: " and the displayed number; one without
    // a label as the displayed value alone.
    setLabel(label ? *label + u": "_s + displayValue() : displayValue());
    setHint(isPhone() ? u"Call"_s : u"Send an e-mail"_s);
    connect(this, &Semantics::tapRequested, this, &ClickableContact::activate);

    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *iconLabel = new QLabel;
    iconLabel->setPixmap(
        MaterialIcons::pixmap(icon(), iconSize, Theme::color(Theme::brandBlue), devicePixelRatioF()));
    iconLabel->setContentsMargins(0, 2, 4, 0);
    line->addWidget(iconLabel, 0, Qt::AlignTop);

    if (isPhone()) {
        const QString value = displayValue();
        switch (numberTypeLocation) {
        case PhoneNumberTypeLocation::top:
        case PhoneNumberTypeLocation::bottom: {
            auto *column = new QVBoxLayout;
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            if (label && numberTypeLocation == PhoneNumberTypeLocation::top)
                column->addWidget(labelText(*label));
            column->addWidget(linkText(value, 1));
            if (label && numberTypeLocation == PhoneNumberTypeLocation::bottom)
                column->addWidget(labelText(*label));
            line->addLayout(column, 1);
            break;
        }
        case PhoneNumberTypeLocation::right: {
            TextBlock *number = linkText(value, 1);
            // A fixed column, so that the labels of the rows line up; as wide as the text size
            // makes a number.
            number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            // At a text scale of 1.25 the product is 107.5, which lround takes to 108 pixels. The
            // fixed size replaces the Ignored policy that styledText() sets.
            number->setFixedWidth(int(std::lround(86 * Theme::textScale())));
            line->addWidget(number, 0, Qt::AlignTop);
            line->addSpacing(4);
            // Either the label or a stretch takes the remaining width, so the number stays at the
            // left in both cases.
            if (label)
                line->addWidget(labelText(*label), 1, Qt::AlignTop);
            else
                line->addStretch(1);
            break;
        }
        }
    } else if (m_contact.emailType()) {
        line->addWidget(linkText(displayValue(), 2), 1);
    } else {
        line->addStretch(1);
    }

    auto *rowBox = new BorderContainer(u"ClickableContactRow"_s, row);
    BorderContainer::Options outer;
    outer.padding = QMargins(0, 2, 0, 0);
    auto *box = new BorderContainer(u"ClickableContact"_s, rowBox, outer);
    // The two nested boxes are registered apart: for index 0, "contact.0.row" is the row alone and
    // "contact.0" also includes the 2 pixels of padding above it. Without a registry the row is
    // built just the same.
    if (bodyHeights) {
        const QString name = u"contact."_s + QString::number(index);
        bodyHeights->section(name + u".row"_s).attach(rowBox);
        bodyHeights->section(name).attach(box);
    }
    setContent(box);
}

// The visible text, the accessible label and the "Copy" action all read this, so what is copied
// matches what is shown. The launch and the failure message use the stored value instead.
QString ClickableContact::displayValue() const
{
    if (isPhone() && m_contact.phoneNumber())
        return PhoneFormatter::formatPhoneNumber(*m_contact.phoneNumber());
    if (isEmail() && m_contact.emailAddress())
        return *m_contact.emailAddress();
    return {};
}

QString ClickableContact::icon() const
{
    // A fax number can have the phone type as well, so it is tested before the phone fallback at
    // the end.
    if (isFax())
        return u"print"_s;
    if (isEmail())
        return u"email"_s;
    return u"phone"_s;
}

// For example, "+1 (415) 555-0100" first loses its "+1", then its spaces and punctuation, and
// comes back as "+14155550100".
QString ClickableContact::dialledNumber(const QString &phoneNumber)
{
    QString digits = phoneNumber;
    // If the prefix stayed in, its 1 would be collected as a digit and follow the new "+1".
    digits.remove(u"+1"_s);
    QString dialled = u"+1"_s;
    for (const QChar c : digits) {
        // The explicit range admits ASCII digits only; QChar::isDigit() would also accept the
        // digits of other scripts.
        if (c >= u'0' && c <= u'9')
            dialled.append(c);
    }
    return dialled;
}

QUrl ClickableContact::uri() const
{
    return uriOf(m_contact);
}

// Any type other than phone is treated as e-mail. setPath() takes its text as decoded, so a "?" in
// an address stays part of the path and does not begin a query.
QUrl ClickableContact::uriOf(const Contact &contact)
{
    QUrl url;
    if (contact.type() == ContactType::phone) {
        url.setScheme(u"tel"_s);
        url.setPath(dialledNumber(contact.phoneNumber().value_or(QString())));
    } else {
        url.setScheme(u"mailto"_s);
        url.setPath(contact.emailAddress().value_or(QString()));
    }
    return url;
}

QCoro::Task<bool> ClickableContact::launch()
{
    return launchContact(m_contact, m_launcher);
}

// The contact is a by-value parameter and the link a local, so both live in the coroutine frame
// across the two waits. A refusal by canLaunch() and a failed launch() both come back as false,
// which lets the caller treat them alike.
QCoro::Task<bool> ClickableContact::launchContact(Contact contact, UrlLauncher *launcher)
{
    const QUrl url = uriOf(contact);
    // An e-mail contact without an address has an empty path and ends here, before the launcher is
    // asked.
    if (!launcher || url.path().isEmpty())
        co_return false;
    if (!co_await launcher->canLaunch(url))
        co_return false;
    co_return co_await launcher->launch(url);
}

// Returns without waiting for the launcher's answer; the outcome is dealt with in the coroutine.
void ClickableContact::activate()
{
    activateContact(m_contact, m_launcher, this);
}

void ClickableContact::activateContact(const Contact &contact, UrlLauncher *launcher, QWidget *anchor)
{
    // A launch that merely answers false ends in the snack bar inside activateAsync(); this prefix
    // is for an error thrown on the way.
    runGuarded(contact.type() == ContactType::phone ? u"Error calling: "_s : u"Error sending an e-mail: "_s,
               activateAsync(contact, launcher, anchor));
}

void ClickableContact::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isPressed() || underMouse()) {
        QColor highlight = Theme::color(Theme::linkBlue);
        // A press takes precedence over hovering: a row that is both gets the stronger tint of
        // 0.16.
        highlight.setAlphaF(isPressed() ? 0.16 : 0.06);
        painter.fillRect(rect(), highlight);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(Theme::brandBlue), 1, Qt::DotLine));
        // The half-pixel inset keeps the one-pixel pen inside the widget: a row 100 wide is
        // outlined from 0.5 to 99.5. On the bare rectangle the right and bottom edges would be
        // clipped. It is drawn after the highlight so that the fill does not cover it.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace vozurive
