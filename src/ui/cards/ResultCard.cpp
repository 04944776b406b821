/*
 * Provides the frame, the painting and the rating relay that result cards share. A derived card
 * calls setUpFrame once and then addToMiddle for each row; the frame's layout also answers the
 * height-for-width questions. Ratings travel both ways through the badge: a click on the stars
 * comes out as ratingChanged, and setRating puts an earlier choice back. Shadow, surface,
 * selection edge and focus ring are all drawn in paintEvent, beneath the child widgets.
 */
#include "ui/cards/ResultCard.h"

#include "ui/cards/ProviderBadge.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int arrowColumnWidth = 40;

// The forward arrow on the right of the top row; painted only, nothing to read.
class ForwardArrow : public QWidget
{
public:
    // Only the width is fixed. The height follows the row, and the 24-wide arrow is centred in it,
    // with (40 - 24) / 2 = 8 on each side.
    ForwardArrow() { setFixedWidth(arrowColumnWidth); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        MaterialIcons::paint(painter, QRectF((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24),
                             u"arrow_forward_ios"_s, Theme::color(Theme::chevronGrey));
    }
};

} // namespace

ResultCard::ResultCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                       QWidget *parent)
    : DetailOpeningCard(context, std::move(searchOptions), u"matches"_s, parent)
{
    setLiveRegion(true);
}

ResultCard::~ResultCard() = default;

// Call this once per card, since a widget accepts only one layout. The column must be the layout
// of the body: that is how the badge, the arrow and later rows become children of the body, which
// itself becomes a child of the card.
void ResultCard::setUpFrame(ProviderBadge *badge, QWidget *body, QVBoxLayout *bodyColumn)
{
    m_badge = badge;
    connect(badge, &ProviderBadge::ratingUpdated, this, &ResultCard::ratingChanged);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(badge, 0, Qt::AlignTop);
    m_middle = new QVBoxLayout;
    m_middle->setContentsMargins(4, 0, 0, 0);
    m_middle->setSpacing(2);
    // The rows keep their own heights; what the badge makes the row taller goes below them.
    m_middle->addStretch(1);
    top->addLayout(m_middle, 1);
    top->addWidget(new ForwardArrow);
    // Index 0 puts the top row above whatever the column already holds.
    bodyColumn->insertLayout(0, top);

    auto *frame = new QVBoxLayout(this);
    // The outer margin keeps the content inside the painted card and the rest is padding: 12 at
    // the sides, 14 above and below.
    frame->setContentsMargins(outerMargin + 8, outerMargin + 10, outerMargin + 8, outerMargin + 10);
    frame->setSpacing(0);
    frame->addWidget(body);
}

void ResultCard::addToMiddle(QWidget *row)
{
    // The last item is the stretch, so a row is inserted just before it. With two rows and the
    // stretch the count is 3, and the new row goes to index 2. Needs setUpFrame to have run.
    m_middle->insertWidget(m_middle->count() - 1, row);
}

std::optional<double> ResultCard::rating() const
{
    return m_badge ? m_badge->rating() : std::nullopt;
}

void ResultCard::setRating(double rating)
{
    if (m_badge)
        m_badge->setRating(rating);
}

bool ResultCard::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int ResultCard::heightForWidth(int width) const
{
    // Before setUpFrame there is no layout, and -1 is Qt's answer for a widget whose height does
    // not depend on its width.
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

void ResultCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    // A soft shadow below the card: a few widening translucent outlines.
    painter.setPen(Qt::NoPen);
    // The widest outline comes first and is the faintest: 10, 16, then 22, so the overlap is
    // darkest next to the card. The lowest reaches 3 below the card, within the outer margin of 4,
    // and is therefore not cut off.
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(Theme::color(Theme::shadow, 10 + 6 * (3 - step)));
        painter.drawRoundedRect(card.adjusted(-step * 0.5, 0, step * 0.5, step), cornerRadius + step * 0.5,
                                cornerRadius + step * 0.5);
    }
    painter.setBrush(Theme::color(isPressed() || isSelected() ? Theme::focusedCard : Theme::cardSurface));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    if (isSelected()) {
        // The card whose detail is shown beside the list: tinted, with a brand-blue edge on its left.
        QPainterPath outline;
        outline.addRoundedRect(card, cornerRadius, cornerRadius);
        // The clip makes the straight edge follow the rounded corners, and restoring the painter
        // keeps that clip off the focus ring.
        painter.save();
        painter.setClipPath(outline);
        painter.fillRect(QRectF(card.left(), card.top(), chosenEdge, card.height()),
                         Theme::color(Theme::brandBlue));
        painter.restore();
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::color(Theme::brandBlue), 2));
        // A pen 2 wide straddles its path, so moving the path in by 1 keeps the ring within the
        // card.
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    }
}

void ResultCard::focusInEvent(QFocusEvent *event)
{
    // The ring exists only in paintEvent, so a focus change has to ask for a repaint.
    update();
    DetailOpeningCard::focusInEvent(event);
}

void ResultCard::focusOutEvent(QFocusEvent *event)
{
    update();
    DetailOpeningCard::focusOutEvent(event);
}

} // namespace vozurive
