/*
 * Lays out the settings page and turns its controls into signals; it reads the settings but does
 * not write them. A chosen place, address or colour scheme is emitted, and whoever receives it has
 * to store it. For the origin this must happen before the emit returns, because the page reads the
 * settings again right after it to renew its sentence and button. The address has two separate
 * paths: saving emits it without contacting the service, and checking contacts the service without
 * saving.
 */
#include "ui/settings/SettingsPage.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/services/NetworkManager.h"
#include "core/services/ServiceHealth.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Settings.h"
#include "ui/app/AppContext.h"
#include "ui/settings/PlaceSearchField.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BodyText.h"
#include "ui/widgets/ControlStyle.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/ReadableScrollArea.h"
#include "ui/widgets/Semantics.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString checkContext = u"Service address check error: "_s;

// A section title, read by screen readers as a heading.
QWidget *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(Theme::titleMediumSize, QFont::Bold));
    auto *node = new Semantics(text, label);
    node->setHeading(true);
    return node;
}

// A group of settings: a white card on the page's grey, as the result cards stand on the home
// screen's.
QFrame *section(QVBoxLayout *&content)
{
    auto *card = new QFrame;
    // The name limits the style rule below to the card; a rule without a selector would give the
    // border to the widgets inside it as well.
    card->setObjectName(u"settingsSection"_s);
    // The colours are written into the style sheet as text, so the whole sheet has to be built
    // again when the colour scheme changes.
    ColorScheme::follow(card, [card] {
        card->setStyleSheet(
            u"#settingsSection { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
                Theme::css(Theme::surface), Theme::css(Theme::headerGreyBlue)));
    });
    // The caller gets two things: the card to place on the page, and through `content` the layout
    // to fill it with.
    content = new QVBoxLayout(card);
    content->setContentsMargins(16, 12, 16, 16);
    content->setSpacing(8);
    return card;
}

// A text that changes while the page is open, announced when it does.
Semantics *liveNode(QWidget *text, const QString &label)
{
    auto *node = new Semantics(label, text);
    node->setLiveRegion(true);
    // An empty message takes no room on the page and leaves no nameless node for a screen reader.
    node->setVisible(!label.isEmpty());
    return node;
}

void setLiveLabel(Semantics *node, const QString &text)
{
    // The node does not read the text widget, so whoever changes the visible text must call this
    // with the same words.
    node->setLabel(text);
    node->setVisible(!text.isEmpty());
}

QString originSentence(const SearchOrigin &origin)
{
    if (origin.isDefault())
        return u"Searches are made from the default location in Long Beach, CA."_s;
    // A place without a name is given by its coordinates, for example "33.96, -118.35".
    const QString where = origin.label.isEmpty()
        ? QString::number(origin.latitude) + u", "_s + QString::number(origin.longitude)
        : origin.label;
    return u"Searches are made near "_s + where + u'.';
}

} // namespace

// m_originNode and m_addressMessageNode wrap the text widgets made before them. Members are
// initialised in the order of their declaration, so each text must stay declared ahead of its
// node.
SettingsPage::SettingsPage(const AppContext &context, const QString &returnTo, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_appBar(new PageAppBar(u"Settings"_s, this))
    , m_placeField(new PlaceSearchField(context))
    , m_originText(bodyText())
    , m_originNode(liveNode(m_originText, QString()))
    , m_useDefault(ControlStyle::secondaryButton(u"Use default location"_s))
    , m_address(new QLineEdit)
    , m_saveAddress(ControlStyle::primaryButton(u"Use this address"_s))
    , m_check(ControlStyle::secondaryButton(u"Check"_s))
    , m_addressMessage(new StatusMessage)
    , m_addressMessageNode(liveNode(m_addressMessage, QString()))
    , m_schemes(new QButtonGroup(this))
{
    // The app bar's back arrow (or Escape) is the way back, to the screen named by `returnTo`.
    m_appBar->backButton()->setAccessibleDescription(u"Return to "_s + returnTo);
    m_appBar->backButton()->setToolTip(u"Return to "_s + returnTo);
    setObjectName(u"SettingsPage"_s);
    // A plain child widget does not paint its own background; without this the palette colour set
    // next would not show.
    setAutoFillBackground(true);
    ColorScheme::setPaletteColor(this, QPalette::Window, Theme::screenBackground);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // section() fills this pointer with the layout inside the new card; the two cards further down
    // are built the same way.
    QVBoxLayout *origin = nullptr;
    column->addWidget(section(origin));
    origin->addWidget(heading(u"Search near"_s));
    origin->addWidget(m_originNode);
    origin->addWidget(m_placeField);
    auto *originActions = new QHBoxLayout;
    originActions->addWidget(m_useDefault);
    originActions->addStretch(1);
    origin->addLayout(originActions);

    QVBoxLayout *service = nullptr;
    column->addWidget(section(service));
    service->addWidget(heading(u"Service address"_s));
    service->addWidget(bodyText(u"The base URL of the search service: https, or http on this computer "
                                "(127.0.0.1, ::1, localhost)."_s));
    m_address->setAccessibleName(u"Service address"_s);
    m_address->setAccessibleDescription(u"The base URL of the search service"_s);
    m_address->setPlaceholderText(u"https://search.example.org"_s);
    ControlStyle::field(m_address);
    m_address->setMaxLength(int(Settings::maxUrlLength));
    service->addWidget(m_address);
    auto *addressActions = new QHBoxLayout;
    addressActions->setSpacing(8);
    addressActions->addWidget(m_saveAddress);
    addressActions->addWidget(m_check);
    addressActions->addStretch(1);
    service->addLayout(addressActions);
    service->addWidget(m_addressMessageNode);

    QVBoxLayout *colours = nullptr;
    column->addWidget(section(colours));
    colours->addWidget(heading(u"Colours"_s));
    const std::pair<ColorSchemeChoice, QString> schemes[] = {
        { ColorSchemeChoice::followDesktop, u"Follow the desktop"_s },
        { ColorSchemeChoice::light, u"Light"_s },
        { ColorSchemeChoice::dark, u"Dark"_s },
    };
    for (const auto &[choice, text] : schemes) {
        auto *option = new QRadioButton(text);
        option->setFont(Theme::font(Theme::bodyMediumSize));
        option->setCursor(Qt::PointingHandCursor);
        option->setChecked(choice == m_context.settings->colorScheme());
        // The enum value serves as the button's id, and the idClicked handler casts it back, so
        // the two conversions must stay a pair.
        m_schemes->addButton(option, int(choice));
        colours->addWidget(option);
    }
    // Takes up the spare height, so the cards stay together at the top on a tall window.
    column->addStretch(1);

    page->addWidget(new ReadableScrollArea(body), 1);

    connect(m_placeField, &PlaceSearchField::placeChosen, this, [this](const Place &place) {
        emit originChosen(place.origin());
        refresh();
    });
    connect(m_useDefault, &QPushButton::clicked, this, [this] {
        clog().info(u"Search near: default location"_s);
        // A default-constructed origin stands for the default location; refresh() then finds
        // isDefault() true, once the receiver has stored it, and disables the button.
        emit originChosen(SearchOrigin());
        m_placeField->lineEdit()->clear();
        refresh();
        // The button is disabled now; the field is where the user goes on.
        m_placeField->setFocus(Qt::OtherFocusReason);
    });
    connect(m_saveAddress, &QPushButton::clicked, this, &SettingsPage::saveAddress);
    connect(m_address, &QLineEdit::returnPressed, this, &SettingsPage::saveAddress);
    connect(m_check, &QPushButton::clicked, this, [this] { runGuarded(checkContext, check()); });
    // idClicked comes only from the user, not from setChecked(). It also comes for a click on the
    // button already chosen, which the comparison filters out.
    connect(m_schemes, &QButtonGroup::idClicked, this, [this](int id) {
        const auto choice = ColorSchemeChoice(id);
        if (choice != m_context.settings->colorScheme())
            emit colorSchemeChosen(choice);
    });

    m_address->setText(m_context.settings->serviceUrl());
    // The box shows the chosen place, ready to be typed over.
    m_placeField->lineEdit()->setText(m_context.settings->origin().label);
    refresh();
    // Focus given to the page passes through the place field, which has a proxy of its own, to the
    // line edit inside it.
    setFocusProxy(m_placeField);
}

void SettingsPage::refresh()
{
    const QString sentence = originSentence(m_context.settings->origin());
    m_originText->setText(sentence);
    setLiveLabel(m_originNode, sentence);
    // With the default already in use, the button would have nothing to do.
    m_useDefault->setEnabled(!m_context.settings->origin().isDefault());
}

void SettingsPage::setAddressMessage(const QString &message, StatusMessage::State state)
{
    // The visible message and its spoken label are set together here, so the other methods should
    // not set either on its own.
    m_addressMessage->setMessage(message, state);
    setLiveLabel(m_addressMessageNode, message);
}

void SettingsPage::saveAddress()
{
    const ServiceUrl::Result url = ServiceUrl::parse(m_address->text());
    if (!url.url) {
        setAddressMessage(url.error + u'.', StatusMessage::State::failure);
        return;
    }
    // The box takes over the parsed form, so the user sees exactly the address that is compared
    // and emitted below.
    m_address->setText(*url.url);
    if (*url.url == m_context.settings->serviceUrl()) {
        setAddressMessage(u"This address is already in use."_s, StatusMessage::State::info);
        return;
    }
    clog().info(u"Service address chosen: "_s + *url.url);
    emit serviceUrlChosen(*url.url);
    setAddressMessage(u"Searches now use "_s + *url.url + u'.', StatusMessage::State::success);
}

QCoro::Task<> SettingsPage::check()
{
    // The address in the box is checked, not the saved one, so the user can try an address before
    // using it. `url` lives in the coroutine and stays valid through the wait.
    const ServiceUrl::Result url = ServiceUrl::parse(m_address->text());
    if (!url.url) {
        setAddressMessage(url.error + u'.', StatusMessage::State::failure);
        emit checkFinished();
        co_return;
    }
    if (!m_context.http)
        co_return;
    QPointer<SettingsPage> self(this);
    // Each check takes a new number. If a second check starts while the first still waits, the
    // first finds 2 instead of its own 1 and ends without a message or checkFinished.
    const quint64 generation = ++m_checkGeneration;
    setAddressMessage(u"Checking "_s + *url.url + u"…"_s, StatusMessage::State::working);
    const ServiceHealth health = co_await ServiceHealth::check(*m_context.http, *url.url);
    // `self` comes first: if the page was closed during the wait, m_checkGeneration no longer
    // exists to be read.
    if (!self || generation != m_checkGeneration)
        co_return;
    // The address is named because the user may have edited the box while the check was running.
    setAddressMessage(*url.url + u": "_s + health.summary(ServiceFailure::ShownOn::settingsPage),
                      health.isOk() ? StatusMessage::State::success : StatusMessage::State::failure);
    emit checkFinished();
}

} // namespace vozurive
