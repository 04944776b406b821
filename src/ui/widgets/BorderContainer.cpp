/*
 * Puts one child widget in a box with margin, padding and optional size bounds, or shows an error
 * text when building the child throws. Each construction path ends in setUp, which moves the child
 * into the layout and applies the bounds. Painting later reads the same stored options to place
 * the outline.
 */
#include "ui/widgets/BorderContainer.h"

#include "core/log/CustomLogger.h"
#include "ui/style/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

BorderContainer::BorderContainer(const QString &debugLabel, QWidget *child, const Options &options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
    , m_options(options)
{
    setUp(child);
}

BorderContainer::BorderContainer(const QString &debugLabel, QWidget *child, QWidget *parent)
    : BorderContainer(debugLabel, child, Options {}, parent)
{ }

BorderContainer::BorderContainer(const QString &debugLabel, const Builder &build, const Options &options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
    , m_options(options)
{
    QWidget *child = nullptr;
    // Only exceptions derived from std::exception become an error text; anything else leaves the
    // constructor.
    try {
        child = build();
    } catch (const std::exception &error) {
        clog().error(u"Error in BorderContainer.build ("_s + debugLabel + u"): "_s
                         + QString::fromUtf8(error.what()),
                     error);
        m_failed = true;
        auto *text = new QLabel(renderErrorText(debugLabel, QString::fromUtf8(error.what())));
        // Plain text keeps markup characters in an exception message from being rendered as rich
        // text.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        child = text;
    }
    setUp(child);
}

QString BorderContainer::renderErrorText(const QString &debugLabel, const QString &message)
{
    return u"Render error for "_s + debugLabel + u", message "_s + message;
}

void BorderContainer::setUp(QWidget *child)
{
    setObjectName(m_debugLabel);
    m_child = child;
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    // Both spaces are summed per side, as the layout has one set of margins: margin 4 and padding
    // 8 inset the child by 12.
    const QMargins outer = m_options.margin + m_options.padding;
    column->setContentsMargins(outer);
    // A null child is accepted and leaves an empty box.
    if (child)
        column->addWidget(child);
    // A fixed or maximum height wins over the child's own size: the child is cut, not the bound.
    if (m_options.height || m_options.maxHeight)
        column->setSizeConstraint(QLayout::SetNoConstraint);
    if (m_options.height)
        setFixedHeight(*m_options.height);
    if (m_options.width)
        setFixedWidth(*m_options.width);
    if (m_options.maxHeight)
        setMaximumHeight(*m_options.maxHeight);
}

void BorderContainer::paintEvent(QPaintEvent *)
{
    if (!m_options.drawBorder)
        return;
    // The debug outline runs along the padding box (inside the margin).
    QPainter painter(this);
    painter.setPen(QPen(Theme::color(Theme::accentRed), 1, Qt::DashLine));
    // The half-unit inset keeps the 1-wide pen inside the box: a padding box at 10 that is 80 wide
    // is drawn from 10.5 to 89.5.
    painter.drawRect(QRectF(rect().marginsRemoved(m_options.margin)).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace vozurive
