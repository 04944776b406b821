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
#include "ui/style/Theme.h"
#include "ui/widgets/BodyText.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/ReadableScrollArea.h"
#include "ui/widgets/Semantics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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

QPushButton *button(const QString &text)
{
    auto *result = new QPushButton(text);
    result->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(result, 6);
    return result;
}

// A text that changes while the page is open, announced when it does.
Semantics *liveNode(QLabel *label)
{
    auto *node = new Semantics(label->text(), label);
    node->setLiveRegion(true);
    node->setVisible(!label->text().isEmpty());
    return node;
}

void setLiveText(QLabel *label, Semantics *node, const QString &text)
{
    label->setText(text);
    node->setLabel(text);
    node->setVisible(!text.isEmpty());
}

QString originSentence(const SearchOrigin &origin)
{
    if (origin.isDefault())
        return u"Searches are made from the default location in Long Beach, CA."_s;
    const QString where = origin.label.isEmpty()
        ? QString::number(origin.latitude) + u", "_s + QString::number(origin.longitude)
        : origin.label;
    return u"Searches are made near "_s + where + u'.';
}

} // namespace

SettingsPage::SettingsPage(const AppContext &context, const QString &returnTo, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_appBar(new PageAppBar(u"Settings"_s, this))
    , m_placeField(new PlaceSearchField(context))
    , m_originText(bodyText())
    , m_originNode(liveNode(m_originText))
    , m_useDefault(button(u"Use default location"_s))
    , m_address(new QLineEdit)
    , m_saveAddress(button(u"Use this address"_s))
    , m_check(button(u"Check"_s))
    , m_addressMessage(bodyText())
    , m_addressMessageNode(liveNode(m_addressMessage))
    , m_back(button(u"Return to "_s + returnTo))
{
    setAutoFillBackground(true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);

    auto *body = new QWidget;
    auto *outer = new QHBoxLayout(body);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addStretch(1);
    outer->addLayout(column, 100);
    outer->addStretch(1);

    column->addWidget(heading(u"Search near"_s));
    column->addWidget(m_originNode);
    column->addWidget(m_placeField);
    auto *originActions = new QHBoxLayout;
    originActions->addWidget(m_useDefault);
    originActions->addStretch(1);
    column->addLayout(originActions);
    column->addSpacing(16);

    column->addWidget(heading(u"Service address"_s));
    column->addWidget(bodyText(u"The base URL of the search service: https, or http on this computer "
                               "(127.0.0.1, ::1, localhost)."_s));
    m_address->setAccessibleName(u"Service address"_s);
    m_address->setAccessibleDescription(u"The base URL of the search service"_s);
    m_address->setPlaceholderText(u"https://search.example.org"_s);
    m_address->setFont(Theme::font(Theme::bodyMediumSize));
    m_address->setMaxLength(int(Settings::maxUrlLength));
    column->addWidget(m_address);
    auto *addressActions = new QHBoxLayout;
    addressActions->addWidget(m_saveAddress);
    addressActions->addWidget(m_check);
    addressActions->addStretch(1);
    column->addLayout(addressActions);
    column->addWidget(m_addressMessageNode);
    column->addSpacing(16);
    auto *backRow = new QHBoxLayout;
    backRow->addWidget(m_back);
    backRow->addStretch(1);
    column->addLayout(backRow);
    column->addStretch(1);

    page->addWidget(new ReadableScrollArea(body), 1);

    connect(m_placeField, &PlaceSearchField::placeChosen, this, [this](const Place &place) {
        emit originChosen(place.origin());
        refresh();
    });
    connect(m_useDefault, &QPushButton::clicked, this, [this] {
        clog().info(u"Search near: default location"_s);
        emit originChosen(SearchOrigin());
        m_placeField->lineEdit()->clear();
        refresh();
        // The button is disabled now; the field is where the user goes on.
        m_placeField->setFocus(Qt::OtherFocusReason);
    });
    connect(m_saveAddress, &QPushButton::clicked, this, &SettingsPage::saveAddress);
    connect(m_address, &QLineEdit::returnPressed, this, &SettingsPage::saveAddress);
    connect(m_check, &QPushButton::clicked, this, [this] { runGuarded(checkContext, check()); });
    connect(m_back, &QPushButton::clicked, m_appBar, &PageAppBar::backRequested);

    m_address->setText(m_context.settings->serviceUrl());
    // The box shows the chosen place, ready to be typed over.
    m_placeField->lineEdit()->setText(m_context.settings->origin().label);
    refresh();
    setFocusProxy(m_placeField);
}

void SettingsPage::refresh()
{
    setLiveText(m_originText, m_originNode, originSentence(m_context.settings->origin()));
    m_useDefault->setEnabled(!m_context.settings->origin().isDefault());
}

void SettingsPage::setAddressMessage(const QString &message)
{
    setLiveText(m_addressMessage, m_addressMessageNode, message);
}

void SettingsPage::saveAddress()
{
    const ServiceUrl::Result url = ServiceUrl::parse(m_address->text());
    if (!url.url) {
        setAddressMessage(url.error + u'.');
        return;
    }
    m_address->setText(*url.url);
    if (*url.url == m_context.settings->serviceUrl()) {
        setAddressMessage(u"This address is already in use."_s);
        return;
    }
    clog().info(u"Service address chosen: "_s + *url.url);
    emit serviceUrlChosen(*url.url);
    setAddressMessage(u"Searches now use "_s + *url.url + u'.');
}

QCoro::Task<> SettingsPage::check()
{
    const ServiceUrl::Result url = ServiceUrl::parse(m_address->text());
    if (!url.url) {
        setAddressMessage(url.error + u'.');
        emit checkFinished();
        co_return;
    }
    if (!m_context.http)
        co_return;
    QPointer<SettingsPage> self(this);
    const quint64 generation = ++m_checkGeneration;
    setAddressMessage(u"Checking "_s + *url.url + u"…"_s);
    const ServiceHealth health = co_await ServiceHealth::check(*m_context.http, *url.url);
    if (!self || generation != m_checkGeneration)
        co_return;
    setAddressMessage(*url.url + u": "_s + health.summary());
    emit checkFinished();
}

} // namespace vozurive
