#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vozurive {

// A centred message saying what went wrong, with a "Try again" button under it and any further
// actions beside it. The owner decides what trying again means; the button takes the keyboard
// focus given to the notice.
class FailureNotice : public QWidget
{
    Q_OBJECT

public:
    explicit FailureNotice(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    QPushButton *retryButton() const { return m_retry; }
    // "Try again" is offered unless told otherwise: a notice of a wait still under way offers only
    // its further actions.
    void setRetryOffered(bool offered);
    // Adds a button after "Try again" (and the buttons added before); the owner connects it.
    QPushButton *addAction(const QString &text);

signals:
    void retryRequested();

private:
    QLabel *m_message;
    QPushButton *m_retry;
    QHBoxLayout *m_actions;
};

} // namespace vozurive
