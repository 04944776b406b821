#pragma once

#include <QWidget>

class QToolButton;

namespace vozurive {

class BiographyBrowser;
class SectionHeading;
class UrlLauncher;

// The side sheet of a doctor's biography: a title, a close button and the biography below them.
// Focus goes to the text first; Tab reaches the close button. The sheet only asks to be closed;
// the overlay that holds it closes it (Escape does the same).
class BiographySheet : public QWidget
{
    Q_OBJECT

public:
    BiographySheet(const QString &html, UrlLauncher *launcher, QWidget *parent = nullptr);

    SectionHeading *title() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    BiographyBrowser *browser() const { return m_browser; }

signals:
    void closeRequested();

private:
    // Made in Tab order: the text, then the close button.
    BiographyBrowser *m_browser;
    SectionHeading *m_title;
    QToolButton *m_close;
};

} // namespace vozurive
