#pragma once

#include "ui/platform/UrlLauncher.h"

#include <QList>
#include <QUrl>

namespace vozurive::test {

// A launcher that opens nothing: it records what it was asked and answers as the test sets it.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    bool canLaunchAnswer = true;
    bool launchAnswer = true;
    QList<QUrl> asked; // canLaunch calls
    QList<QUrl> launched; // launch calls

    QCoro::Task<bool> canLaunch(QUrl url) override
    {
        asked.append(url);
        co_return canLaunchAnswer;
    }

    QCoro::Task<bool> launch(QUrl url) override
    {
        launched.append(url);
        co_return launchAnswer;
    }
};

} // namespace vozurive::test
