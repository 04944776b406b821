#pragma once

#include <QWidget>

class QToolButton;

namespace vozurive {

class TextBlock;

// The app bar of a page pushed above the home screen: a back arrow that closes the page and the
// page's title on one line, cut with an ellipsis. Escape and Alt+Left close the page as well.
class PageAppBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageAppBar(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    TextBlock *titleText() const { return m_title; }
    QToolButton *backButton() const { return m_back; }

    // Colours: white on the brand blue unless set otherwise.
    void setColors(const QColor &foreground, const QColor &background);

    static constexpr int barHeight = 48;

    // A round icon button of an app bar, white on the bar's blue, named `name` for screen readers
    // and in its tooltip, `diameter` wide with the icon `iconSize` high.
    static QToolButton *iconButton(const QString &icon, const QString &name, int diameter, int iconSize);

signals:
    // The back arrow or a back shortcut (Escape, Alt+Left) was used; the page router closes the
    // page.
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_back;
    TextBlock *m_title;
    QColor m_background;
};

} // namespace vozurive
