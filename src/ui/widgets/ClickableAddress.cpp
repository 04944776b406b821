#include "ui/widgets/ClickableAddress.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/TextBlock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int pinSize = 20;

// The tappable row: the pin and the address text, with a light highlight while hovered or
// pressed. Keyboard focus and the link's semantics belong to the ClickableAddress around it.
class AddressLink : public QWidget
{
public:
    AddressLink(const QString &text, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
        , m_text(new TextBlock(text, this))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // A one-line address is shorter than the pin; keep room for the whole pin.
        setMinimumHeight(pinSize + 4);
        TextStyles::addressStyle().applyTo(m_text);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(pinSize + 5, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_text, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_pressed || underMouse()) {
            QColor highlight = Theme::color(Theme::linkBlue);
            highlight.setAlphaF(m_pressed ? 0.16 : 0.06);
            painter.fillRect(rect(), highlight);
        }
        MaterialIcons::paint(painter, QRectF(0, 2, pinSize, pinSize), u"location_on"_s,
                             Theme::color(Theme::brandBlue));
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mouseReleaseEvent(event);
        const bool inside = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        update();
        if (inside)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    TextBlock *m_text;
    bool m_pressed = false;
};

QWidget *errorPlaceholder(const QString &message)
{
    auto *text = new QLabel(u"Error: "_s + message);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Theme::color(Theme::failedText));
    text->setPalette(palette);
    return text;
}

} // namespace

ClickableAddress::ClickableAddress(const Address &address, const QString &semanticsLabel,
                                   UrlLauncher *launcher, int padding, QWidget *parent)
    : Semantics(parent)
    , m_address(address)
    , m_launcher(launcher)
{
    setLabel(semanticsLabel);
    setContainer(true);
    setLink(true);
    setExcludeSemantics(true);
    setHint(u"Open directions"_s);
    connect(this, &Semantics::tapRequested, this, &ClickableAddress::activate);
    try {
        if (!address.address())
            throw VozuriveError(u"The address has no one-line address text"_s);
        auto *link = new AddressLink(*address.address(), [this] { activate(); });
        BorderContainer::Options box;
        box.padding = QMargins(0, padding, 0, 0);
        setContent(new BorderContainer(u"ClickableAddress"_s, link, box));
        // The node is the Tab stop: focus lands on what assistive technology reads as the link.
        setFocusPolicy(Qt::StrongFocus);
        FocusRing::attach(this);
    } catch (const std::exception &error) {
        clog().error(u"ClickableAddress error: "_s + QString::fromUtf8(error.what()), error);
        m_failed = true;
        setContent(errorPlaceholder(QString::fromUtf8(error.what())));
    }
}

bool ClickableAddress::isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https"_qs || scheme == u"http"_qs || scheme == u"geo"_qs;
}

QCoro::Task<> ClickableAddress::openDirections(Address address, UrlLauncher *launcher)
{
    if (!address.locationDirections())
        throw VozuriveError(u"The address has no directions link"_s);
    const QString link = *address.locationDirections();
    // The link is used as received (strict parsing: nothing is repaired or re-encoded).
    const QUrl url(link, QUrl::StrictMode);
    // Only links for a browser or a maps application are opened; any other scheme could start
    // an arbitrary handler, so it fails like a link that cannot be launched.
    bool launched = false;
    if (url.isValid() && isAllowedScheme(url) && launcher) {
        if (co_await launcher->canLaunch(url))
            launched = co_await launcher->launch(url);
    }
    if (launched)
        co_return;
    throw VozuriveError(u"Could not launch "_s + link);
}

void ClickableAddress::keyPressEvent(QKeyEvent *event)
{
    if (!m_failed
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space)) {
        event->accept();
        activate();
        return;
    }
    Semantics::keyPressEvent(event);
}

void ClickableAddress::activate()
{
    runGuarded(u"Error opening directions: "_s, openDirections(m_address, m_launcher));
}

} // namespace vozurive
