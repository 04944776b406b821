/*
 * Loads and saves the user's choices through one QSettings store. read first turns away a store
 * with a format error, then lets one helper per choice check its entries; a helper returns the
 * default silently when its keys are absent and logs when it refuses a value. write clears the
 * store and leaves out an origin, URL or geometry that is at its default, so for these an absent
 * key and a default mean the same.
 */
#include "core/settings/Settings.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/services/ServiceUrl.h"

#include <QLocale>
#include <QSettings>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Reading and writing share these names; changing one orphans the values already stored under it.
const QString longitudeKey = u"origin/longitude"_s;
const QString latitudeKey = u"origin/latitude"_s;
const QString labelKey = u"origin/label"_s;
const QString serviceUrlKey = u"service/url"_s;
const QString geometryKey = u"window/geometry"_s;
const QString tabKey = u"window/tab"_s;

void ignored(const QSettings &store, const QString &key, const QString &why)
{
    clog().info(u"Settings: ignoring "_s + key + u" in "_s + store.fileName() + u": "_s + why
                + u"; the default is used"_s);
}

// A number written as text (the store keeps every value as text); none when it is no number.
std::optional<double> numberOf(const QVariant &value)
{
    // An absent key gives an empty text here, which fails to parse and so counts as no number.
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QString shortened(const QString &text)
{
    // A text of 81 characters becomes its first 79 plus the ellipsis, 80 in all; one of exactly 80
    // stays whole.
    return text.size() > 80 ? text.left(79) + u'…' : text;
}

// The three keys stand or fall together: one bad part discards the whole origin, so a stored
// longitude is never paired with a default latitude.
SearchOrigin readOrigin(const QSettings &store)
{
    const SearchOrigin fallback;
    // With all three absent nothing was chosen, and no log line is due. A label alone gets past
    // this test and is then refused for its missing longitude.
    if (!store.contains(longitudeKey) && !store.contains(latitudeKey) && !store.contains(labelKey))
        return fallback;
    const std::optional<double> longitude = numberOf(store.value(longitudeKey));
    if (!longitude || !SearchOrigin::isLongitude(*longitude)) {
        ignored(store, u"the search origin"_s,
                u"the longitude \""_s + shortened(store.value(longitudeKey).toString())
                    + u"\" is no number from -180 to 180"_s);
        return fallback;
    }
    const std::optional<double> latitude = numberOf(store.value(latitudeKey));
    if (!latitude || !SearchOrigin::isLatitude(*latitude)) {
        ignored(store, u"the search origin"_s,
                u"the latitude \""_s + shortened(store.value(latitudeKey).toString())
                    + u"\" is no number from -90 to 90"_s);
        return fallback;
    }
    // A name with a comma written into the file by hand, without quotes, reads as a list.
    const QVariant labelValue = store.value(labelKey);
    // Joining restores the name: Paris, Texas without quotes arrives as two entries and leaves as
    // "Paris, Texas".
    const QString label = labelValue.typeId() == QMetaType::QStringList
        ? labelValue.toStringList().join(u", "_s)
        : labelValue.toString();
    if (label.size() > SearchOrigin::maxLabelLength) {
        ignored(store, u"the search origin"_s,
                u"its place name is longer than "_s + QString::number(SearchOrigin::maxLabelLength)
                    + u" characters"_s);
        return fallback;
    }
    return SearchOrigin { *longitude, *latitude, label };
}

std::optional<QString> readServiceUrl(const QSettings &store)
{
    if (!store.contains(serviceUrlKey))
        return std::nullopt;
    const QString text = store.value(serviceUrlKey).toString();
    // Checked before parsing, so an overlong text is neither parsed nor copied into the log.
    if (text.size() > Settings::maxUrlLength) {
        ignored(store, serviceUrlKey,
                u"it is longer than "_s + QString::number(Settings::maxUrlLength) + u" characters"_s);
        return std::nullopt;
    }
    const ServiceUrl::Result url = ServiceUrl::parse(text);
    if (!url.url) {
        ignored(store, serviceUrlKey, shortened(url.error));
        return std::nullopt;
    }
    // This is the form that parse normalised, without trailing slashes, so it may differ from the
    // stored text.
    return url.url;
}

QByteArray readGeometry(const QSettings &store)
{
    if (!store.contains(geometryKey))
        return {};
    const QVariant value = store.value(geometryKey);
    // An INI-style store marks a byte array as @ByteArray(...), so plain text typed in by hand
    // reads as a string and is refused here.
    if (value.typeId() != QMetaType::QByteArray) {
        ignored(store, geometryKey, u"it is not a saved window geometry"_s);
        return {};
    }
    QByteArray geometry = value.toByteArray();
    if (geometry.size() > Settings::maxGeometryBytes) {
        ignored(store, geometryKey, u"it is too large to be a window geometry"_s);
        return {};
    }
    return geometry;
}

int readTab(const QSettings &store)
{
    if (!store.contains(tabKey))
        return 0;
    bool ok = false;
    const int tab = store.value(tabKey).toString().trimmed().toInt(&ok);
    // With a tabCount of 2 only 0 and 1 pass; "2", "-1" and "x" all fall back to 0.
    if (!ok || tab < 0 || tab >= Settings::tabCount) {
        ignored(store, tabKey, u"\""_s + shortened(store.value(tabKey).toString()) + u"\" is no tab"_s);
        return 0;
    }
    return tab;
}

QString numberText(double value)
{
    // The shortest text that reads back to the same double, so coordinates do not drift when they
    // are saved and loaded repeatedly.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

Settings::Settings(QSettings &store)
    : m_store(store)
{ }

StoredSettings Settings::read() const
{
    if (m_store.status() == QSettings::FormatError) {
        const QString why =
            u"Settings: "_s + m_store.fileName() + u" could not be read; the defaults are used"_s;
        clog().error(why, VozuriveError(why));
        return {};
    }
    StoredSettings settings;
    settings.origin = readOrigin(m_store);
    settings.serviceUrl = readServiceUrl(m_store);
    settings.windowGeometry = readGeometry(m_store);
    settings.selectedTab = readTab(m_store);
    return settings;
}

bool Settings::write(const StoredSettings &settings)
{
    // Without this, a choice set back to its default would keep its old entry, since the code
    // below skips such defaults.
    m_store.clear();
    if (!settings.origin.isDefault()) {
        m_store.setValue(longitudeKey, numberText(settings.origin.longitude));
        m_store.setValue(latitudeKey, numberText(settings.origin.latitude));
        m_store.setValue(labelKey, settings.origin.label);
    }
    if (settings.serviceUrl)
        m_store.setValue(serviceUrlKey, *settings.serviceUrl);
    if (!settings.windowGeometry.isEmpty())
        m_store.setValue(geometryKey, settings.windowGeometry);
    m_store.setValue(tabKey, settings.selectedTab);
    // setValue may change only what is held in memory; sync forces the write, so the status has to
    // be read after it.
    m_store.sync();
    if (m_store.status() != QSettings::NoError) {
        const QString why = u"Settings: "_s + m_store.fileName() + u" could not be written"_s;
        clog().error(why, VozuriveError(why));
        return false;
    }
    return true;
}

std::unique_ptr<QSettings> Settings::openUserStore()
{
    // Both names determine where the store lives; changing either one opens a different store
    // without the choices kept so far.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, u"vozurive"_s,
                                       u"vozurive"_s);
}

} // namespace vozurive
