#pragma once

#include <QWidget>

class QLabel;

namespace vozurive {

class PageAppBar;

// A full page shown while something loads: an app bar titled "Loading..." and, centred, a
// spinning progress indicator, 20 units of space and the message.
class LoadingScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingScreen(const QString &message, QWidget *parent = nullptr);

    QString message() const;
    PageAppBar *appBar() const { return m_appBar; }

private:
    PageAppBar *m_appBar;
    QLabel *m_message;
};

} // namespace vozurive
