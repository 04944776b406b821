#pragma once

#include <QWidget>

class QLabel;

namespace vozurive {

// A one-paragraph message with an icon and a colour that say its state at a glance (as well as its
// words): working, done as asked, or failed. Plain text only; hidden while it has no text.
class StatusMessage : public QWidget
{
    Q_OBJECT

public:
    enum class State { info, working, success, failure };

    explicit StatusMessage(QWidget *parent = nullptr);

    void setMessage(const QString &text, State state);
    QString text() const;
    State state() const { return m_state; }
    QLabel *textLabel() const { return m_text; }
    // Material Icons name of the state's icon.
    static QString iconName(State state);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showState();

    QLabel *m_icon;
    QLabel *m_text;
    State m_state = State::info;
};

} // namespace vozurive
