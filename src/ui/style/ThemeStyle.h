#pragma once

#include <QProxyStyle>

namespace vozurive {

// The application's style: Fusion, with scroll bars drawn in the theme's colours (a groove and a
// round handle that stands out from it, no arrow buttons), so that every scroll area shows where it
// is and how much there is to see. In the dark scheme radio buttons are drawn in the theme's
// colours too: Fusion's outline, a darker shade of the window, vanishes on a dark one. Colours are
// read from the theme at each paint.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
};

} // namespace vozurive
