#pragma once

#include <QTextBrowser>
#include <QUrl>

namespace vozurive {

class UrlLauncher;

// The HTML renderer of a biography. It loads no resource at all, from disk or network (images and
// style sheets referenced by the HTML stay empty), never follows a link itself, and opens a tapped
// link only through the URL launcher, and only when its scheme is https, http or mailto. The text is
// set at the body size, whatever zoom the page asks for.
class BiographyBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    BiographyBrowser(const QString &html, UrlLauncher *launcher, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // The schemes a biography link may have.
    static bool isAllowedLink(const QUrl &url);
    // Opens the link through the launcher when its scheme is allowed and the launcher can open
    // it; otherwise fails with "Could not launch " and the link (logged).
    void openLink(const QUrl &url);

    // How many resources the renderer asked for (and was refused).
    int refusedResources() const { return m_refusedResources; }

private:
    UrlLauncher *m_launcher;
    int m_refusedResources = 0;
};

} // namespace vozurive
