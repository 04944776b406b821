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
    enum class Retry { offered, notOffered };

    // `kind` is "doctor" or "location"; `reason` says what went wrong, in a sentence. A "Try again"
    // button is offered when asking again may help (the service failed, rather than sent nonsense).
    DetailErrorPage(const QString &kind, const QString &name, const QString &reason, const QString &returnTo,
                    Retry retry, QWidget *parent = nullptr);
    // The page for a record the service says it does not have: "No doctor with the ID …", and no
    // "Try again", as asking again gives the same answer. The bar names the record as tapped.
    static DetailErrorPage *notFound(const QString &kind, const QString &id, const QString &name,
                                     const QString &returnTo);

    PageAppBar *appBar() const { return m_appBar; }
    QString message() const;
    QPushButton *backButton() const { return m_back; }
    // Null when no retry is offered.
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    struct Text
    {
        QString title;
        QString message;
    };
    DetailErrorPage(const Text &text, const QString &returnTo, Retry retry, QWidget *parent);

    PageAppBar *m_appBar;
    QLabel *m_message;
    QPushButton *m_back;
    QPushButton *m_retry = nullptr;
};

} // namespace vozurive
