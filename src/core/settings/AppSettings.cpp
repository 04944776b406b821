/*
 * Holds the choices in memory and passes each real change on. The setters that announce a change
 * share one order: return if nothing changes, update m_stored, write through keep(), then emit, so
 * a listener that reads back finds the new value. The tab only updates m_stored and waits for a
 * later write.
 */
#include "core/settings/AppSettings.h"

#include "core/services/ServiceUrl.h"

#include <algorithm>

namespace vozurive {

AppSettings::AppSettings(const QString &serviceUrl, QObject *parent)
    : QObject(parent)
    , m_serviceUrl(serviceUrl)
{ }

// m_serviceUrl is initialised from m_stored, so m_stored must stay declared before it in the
// class.
AppSettings::AppSettings(Settings &file, const std::optional<QString> &commandLineUrl, QObject *parent)
    : QObject(parent)
    , m_file(&file)
    , m_stored(file.read())
    , m_serviceUrl(
          commandLineUrl.value_or(m_stored.serviceUrl.value_or(QLatin1String(ServiceUrl::defaultUrl))))
{ }

void AppSettings::setServiceUrl(const QString &url)
{
    if (url == m_serviceUrl)
        return;
    m_serviceUrl = url;
    // A command-line address stands in m_serviceUrl alone; only an address set here reaches
    // m_stored and the file.
    m_stored.serviceUrl = url;
    keep();
    emit serviceUrlChanged(url);
}

void AppSettings::setOrigin(const SearchOrigin &origin)
{
    if (!origin.isValid() || origin == m_stored.origin)
        return;
    m_stored.origin = origin;
    keep();
    emit originChanged(origin);
}

void AppSettings::setTextSize(int percent)
{
    // With 105, upper_bound stops at 110 and the step before it, 100, is taken; 60 has no step
    // before it and gives 70.
    const auto &steps = Settings::textSizeSteps;
    const auto above = std::upper_bound(steps.begin(), steps.end(), percent);
    const int step = above == steps.begin() ? steps.front() : *(above - 1);
    if (step == m_stored.textSize)
        return;
    m_stored.textSize = step;
    keep();
    emit textSizeChanged(step);
}

void AppSettings::enlargeText()
{
    const auto &steps = Settings::textSizeSteps;
    const auto above = std::upper_bound(steps.begin(), steps.end(), m_stored.textSize);
    if (above != steps.end())
        setTextSize(*above);
}

void AppSettings::shrinkText()
{
    const auto &steps = Settings::textSizeSteps;
    // lower_bound finds the current step itself, so 125 goes to 110, and 70 stays.
    const auto at = std::lower_bound(steps.begin(), steps.end(), m_stored.textSize);
    if (at != steps.begin())
        setTextSize(*(at - 1));
}

void AppSettings::setColorScheme(ColorSchemeChoice choice)
{
    if (choice == m_stored.colorScheme)
        return;
    m_stored.colorScheme = choice;
    keep();
    emit colorSchemeChanged(choice);
}

void AppSettings::setSelectedTab(int tab)
{
    if (tab >= 0 && tab < Settings::tabCount)
        m_stored.selectedTab = tab;
}

void AppSettings::keep()
{
    if (m_file)
        m_file->write(m_stored);
}

} // namespace vozurive
