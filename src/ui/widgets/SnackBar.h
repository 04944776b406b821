#pragma once

#include <QWidget>

class QLabel;

namespace vozurive {

// A short message at the bottom of a window that hides itself after four seconds. A new message
// replaces the one shown. Assistive technology is told of it as an alert.
class SnackBar : public QWidget
{
    Q_OBJECT

public:
    // Shows `text` at the bottom of the window that holds `anchor`.
    static SnackBar *showMessage(QWidget *anchor, const QString &text);
    // The message shown in the window of `anchor`, or nullptr.
    static SnackBar *current(QWidget *anchor);

    QString text() const;

    static constexpr int visibleMilliseconds = 4000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SnackBar(const QString &text, QWidget *window);
    void place();

    QLabel *m_label;
};

} // namespace vozurive
