#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vozurive {

// A centred message saying what went wrong, with a "Try again" button under it. The owner decides
// what trying again means; the button takes the keyboard focus given to the notice.
class FailureNotice : public QWidget
{
    Q_OBJECT

public:
    explicit FailureNotice(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    QLabel *m_message;
    QPushButton *m_retry;
};

} // namespace vozurive
