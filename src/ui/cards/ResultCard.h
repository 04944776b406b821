#pragma once

#include "ui/cards/DetailOpeningCard.h"

#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace vozurive {

class ProviderBadge;

// What the doctor and location cards of a result list share: a raised card with rounded corners
// and a soft shadow that opens the detail when tapped as a whole, and a top row of the badge, a
// middle column and a forward arrow.
class ResultCard : public DetailOpeningCard
{
    Q_OBJECT

public:
    ~ResultCard() override;

    // Adds a row to the middle of the top row (rows stay at the top of the column).
    void addToMiddle(QWidget *row);

    // The rating the stars show, none without stars.
    std::optional<double> rating() const;
    // Shows the stars at a rating the user chose on this card's item before it was built again.
    void setRating(double rating);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // The user set the stars. The card only reports it: the list that builds the cards keeps it.
    void ratingChanged(double rating);

protected:
    ResultCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
               QWidget *parent);

    // Builds the frame: the badge on the left, the arrow on the right; `body` (the card's whole
    // content, usually a border container) holds the rows below.
    void setUpFrame(ProviderBadge *badge, QWidget *body, QVBoxLayout *bodyColumn);

    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    static constexpr int cornerRadius = 12;
    static constexpr int outerMargin = 4;
    // The width of the edge that marks the chosen card.
    static constexpr int chosenEdge = 5;

private:
    QVBoxLayout *m_middle = nullptr;
    ProviderBadge *m_badge = nullptr;
};

} // namespace vozurive
