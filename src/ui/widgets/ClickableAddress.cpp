#include "ui/widgets/ClickableAddress.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/CopyableText.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/TextBlock.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int pinSize = 20;

// The tappable row: the pin and the address text, with a light highlight while hovered or
// pressed. Only what it draws is tappable: a press beside the text (the rest of a wide row) is left
// to the widgets below, so that a click there does what a click anywhere else on the card does.
// Keyboard focus and the link's semantics belong to the ClickableAddress around it.
class AddressLink : public QWidget
{
public:
    AddressLink(const QString &text, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
        , m_text(new TextBlock(text, this))
    {
        setAttribute(Qt::WA_Hover);
        // A one-line address is shorter than the pin; keep room for the whole pin.
        setMinimumHeight(pinSize + 4);
        TextStyles::addressStyle().applyTo(m_text);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(pinSize + 5, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_text, 1);
    }

    // The address text, as given to the block that draws it.
    const QString &text() const { return m_text->text(); }

    bool isOnDrawnPart(const QPointF &point) const
    {
        const QList<QRectF> parts = drawnParts();
        return std::any_of(parts.begin(), parts.end(),
                           [&point](const QRectF &part) { return part.contains(point); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_pressed || m_hovered) {
            QColor highlight = Theme::color(Theme::linkBlue);
            highlight.setAlphaF(m_pressed ? 0.16 : 0.06);
            for (const QRectF &part : drawnParts())
                painter.fillRect(part, highlight);
        }
        MaterialIcons::paint(painter, QRectF(0, 2, pinSize, pinSize), u"location_on"_s,
                             Theme::color(Theme::brandBlue));
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            setHovered(isOnDrawnPart(static_cast<QHoverEvent *>(event)->position()));
            break;
        case QEvent::HoverLeave:
            setHovered(false);
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !isOnDrawnPart(event->position()))
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        // The link takes the focus when it is clicked, not when the row beside it is.
        for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
            if (auto *address = qobject_cast<ClickableAddress *>(above)) {
                address->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return QWidget::mouseReleaseEvent(event);
        const bool inside = isOnDrawnPart(event->position());
        m_pressed = false;
        update();
        if (inside)
            m_onTap();
    }

private:
    // The pin with the space beside it, and each laid-out line of the text as wide as it is drawn.
    QList<QRectF> drawnParts() const
    {
        QList<QRectF> parts { QRectF(0, 0, pinSize + 5, pinSize + 4) };
        // Where the block draws its lines: its contents, one line height after the other.
        const QRect text = m_text->contentsRect().translated(m_text->pos());
        const QStringList lines = m_text->linesFor(text.width());
        if (lines.isEmpty())
            return parts;
        const QMargins margins = m_text->contentsMargins();
        const qreal lineHeight =
            qreal(m_text->heightForWidth(m_text->width()) - margins.top() - margins.bottom())
            / qreal(lines.size());
        const QFontMetricsF metrics(m_text->font());
        for (qsizetype i = 0; i < lines.size(); ++i)
            parts.append(QRectF(text.left(), text.top() + qreal(i) * lineHeight,
                                metrics.horizontalAdvance(lines.at(i)), lineHeight));
        return parts;
    }

    void setHovered(bool hovered)
    {
        if (hovered == m_hovered)
            return;
        m_hovered = hovered;
        // The pointing hand only over the link; beside it the card's own cursor shows.
        if (hovered)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        update();
    }

    std::function<void()> m_onTap;
    TextBlock *m_text;
    bool m_pressed = false;
    bool m_hovered = false;
};

QWidget *errorPlaceholder(const QString &message)
{
    auto *text = new QLabel(u"Error: "_s + message);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    ColorScheme::setPaletteColor(text, QPalette::WindowText, Theme::failedText);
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
        // The node is the Tab stop: focus lands on what assistive technology reads as the link. A
        // click gives it the focus only on the link itself (see AddressLink), not beside it.
        setFocusPolicy(Qt::TabFocus);
        FocusRing::attach(this);
        // Like a tap, a right click opens the menu only on what the link draws.
        m_copyable = new CopyableText(
            this, [link] { return link->text(); },
            [this, link](const QPoint &point) { return link->isOnDrawnPart(link->mapFrom(this, point)); });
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
