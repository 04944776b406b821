#pragma once

#include <QHash>
#include <QObject>

class QWidget;

namespace vozurive {

// Scales every text of the application, and the fixed heights laid out for it (card rows, buttons,
// app bars), by one factor: at once for the widgets there are, and for those made later as they are
// first shown. Texts sized through the theme take the factor where they are made (see
// Theme::textScale); a text or height set another way keeps its own size.
class TextZoom : public QObject
{
    Q_OBJECT

public:
    explicit TextZoom(QObject *parent = nullptr);
    ~TextZoom() override;

    // 1 is the size the screens describe; the application font follows too.
    void setScale(qreal scale);
    qreal scale() const;

    // Keeps a picture's fixed size (an avatar, a photo) whatever the factor: its height is no line
    // of text, and growing it alone would push what stands under it out of view.
    static void keepSize(QWidget *picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gives a widget shown for the first time its height at the current factor.
    static void fitHeight(QWidget *widget);
    // Moves a widget's own text size and fixed height, and those of its children, from one factor
    // to the other (`ratio` between them); a size a child inherits follows its parent by itself.
    static void rescale(QWidget *widget, qreal ratio, const QHash<QWidget *, qreal> &sizesBefore);
};

} // namespace vozurive
