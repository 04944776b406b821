#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vozurive {

class PageAppBar;

// The page shown when a tapped record's detail could not be loaded (the service is down, answers
// with an error, sends something unreadable, or has no such record): it names what was tapped,
// says what went wrong, and offers the way back.
class DetailErrorPage : public QWidget
{
    Q_OBJECT

public:
    // `kind` is "doctor" or "location"; `reason` says what went wrong, in a sentence.
    DetailErrorPage(const QString &kind, const QString &name, const QString &reason, const QString &returnTo,
                    QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_appBar; }
    QString message() const;
    QPushButton *backButton() const { return m_back; }

private:
    PageAppBar *m_appBar;
    QLabel *m_message;
    QPushButton *m_back;
};

} // namespace vozurive
