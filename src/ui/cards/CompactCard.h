#pragma once

#include "ui/cards/DetailOpeningCard.h"

#include <memory>

namespace vozurive {

// What the compact cards inside a detail screen share: the whole card opens a detail page, whose
// "Return to " link names the screen the card is on; a light highlight while hovered or pressed and a
// focus frame.
class CompactCard : public DetailOpeningCard
{
    Q_OBJECT

protected:
    CompactCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                const QString &returnTo, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

    // Paints the forward arrow in the right column of the given width.
    void paintArrow(QPainter &painter, int columnWidth) const;
};

} // namespace vozurive
