/*
 * Turns StoredSettings into a settings file and back. Reading looks at the path first, then opens
 * it with QSettings and hands the store to one helper per choice; each helper checks its own value
 * and falls back alone, so one bad entry doesn't cost the others. Writing builds the whole text
 * with IniText and has WholeFileWriter replace the file. Both directions share the key names and
 * the scheme table below, and a choice left out of the file reads back as its default.
 */
#include "core/settings/Settings.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/IniText.h"
#include "core/util/FileStatus.h"
#include "core/util/WholeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The part before the slash becomes the INI section and the rest the name within it. Renaming a
// key makes values already kept under the old name read as absent.
const QString longitudeKey = u"origin/longitude"_s;
const QString latitudeKey = u"origin/latitude"_s;
const QString labelKey = u"origin/label"_s;
const QString serviceUrlKey = u"service/url"_s;
const QString geometryKey = u"window/geometry"_s;
const QString tabKey = u"window/tab"_s;
const QString textSizeKey = u"appearance/text-size"_s;
const QString colorSchemeKey = u"appearance/color-scheme"_s;

struct SchemeName
{
    ColorSchemeChoice choice;
    QLatin1StringView name;
};
// Searched by name when reading and by choice when writing, so a new choice needs its entry here
// or it can't be kept.
constexpr std::array<SchemeName, 3> schemeNames {
    { { ColorSchemeChoice::followDesktop, QLatin1StringView("desktop") },
      { ColorSchemeChoice::light, QLatin1StringView("light") },
      { ColorSchemeChoice::dark, QLatin1StringView("dark") } }
};

// Only logs; the caller must return the default itself.
void ignored(const QSettings &store, const QString &key, const QString &why)
{
    clog().info(u"Settings: ignoring "_s + key + u" in "_s + store.fileName() + u": "_s + why
                + u"; the default is used"_s);
}

// A number written as text (the store keeps every value as text); none when it is no number.
std::optional<double> numberOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Keeps a long value from flooding the log: above 80 characters, 79 and an ellipsis are left.
QString shortened(const QString &text)
{
    return text.size() > 80 ? text.left(79) + u'…' : text;
}

// The origin is taken whole or not at all: one bad part gives the default for all three, so a
// longitude is never paired with a latitude from elsewhere.
SearchOrigin readOrigin(const QSettings &store)
{
    const SearchOrigin fallback;
    // No key at all is the ordinary unset case and isn't logged. Once one key is present, a
    // missing coordinate reads as empty text, which is no number, and is reported.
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
    // An unquoted Springfield, Ohio arrives as two strings and is joined again with a comma and a
    // space.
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

// An absent address and a refused one both give none, which leaves the choice of default to the
// caller; only the refused one is logged.
std::optional<QString> readServiceUrl(const QSettings &store)
{
    if (!store.contains(serviceUrlKey))
        return std::nullopt;
    const QString text = store.value(serviceUrlKey).toString();
    // The length is checked before parsing, so an oversized text never reaches the parser.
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
    return url.url;
}

QByteArray readGeometry(const QSettings &store)
{
    if (!store.contains(geometryKey))
        return {};
    const QVariant value = store.value(geometryKey);
    // QSettings gives a QByteArray only for the typed @ByteArray form that addBytes writes; plain
    // text arrives as another type and is refused.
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
    // Going through text lets the ok flag tell a real 0 from something that is no number.
    const int tab = store.value(tabKey).toString().trimmed().toInt(&ok);
    if (!ok || tab < 0 || tab >= Settings::tabCount) {
        ignored(store, tabKey, u"\""_s + shortened(store.value(tabKey).toString()) + u"\" is no tab"_s);
        return 0;
    }
    return tab;
}

int readTextSize(const QSettings &store)
{
    if (!store.contains(textSizeKey))
        return 100;
    bool ok = false;
    const int size = store.value(textSizeKey).toString().trimmed().toInt(&ok);
    // Only an exact step is accepted: 105 is refused here and gives 100, whereas
    // AppSettings::setTextSize rounds down. This keeps textSize on a step, as its users expect.
    if (!ok
        || std::find(Settings::textSizeSteps.begin(), Settings::textSizeSteps.end(), size)
            == Settings::textSizeSteps.end()) {
        ignored(store, textSizeKey,
                u"\""_s + shortened(store.value(textSizeKey).toString()) + u"\" is no text size offered"_s);
        return 100;
    }
    return size;
}

ColorSchemeChoice readColorScheme(const QSettings &store)
{
    if (!store.contains(colorSchemeKey))
        return ColorSchemeChoice::followDesktop;
    const QString text = store.value(colorSchemeKey).toString().trimmed();
    for (const SchemeName &scheme : schemeNames) {
        // The match is case-sensitive, after trimming: "Dark" is refused.
        if (text == scheme.name)
            return scheme.choice;
    }
    ignored(store, colorSchemeKey, u"\""_s + shortened(text) + u"\" is none of desktop, light and dark"_s);
    return ColorSchemeChoice::followDesktop;
}

QString schemeName(ColorSchemeChoice choice)
{
    for (const SchemeName &scheme : schemeNames) {
        if (scheme.choice == choice)
            return scheme.name;
    }
    return {};
}

QString numberText(double value)
{
    // Writes the fewest digits that read back as the same double, so a coordinate doesn't drift
    // over repeated reading and writing.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

Settings::Settings(QString path)
    : m_path(std::move(path))
{ }

QString Settings::userPath()
{
    // The generic location carries no application name, so the folder is added here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/vozurive/vozurive.conf"_s;
}

StoredSettings Settings::read() const
{
    // QSettings opens the file itself, and would wait for ever on a FIFO: what stands at the path
    // is looked at first.
    const FileStatus file = FileStatus::of(m_path);
    // A missing file is normal before the first write, so it gives the defaults without a log
    // line.
    if (file.isMissing())
        return {};
    QString problem = file.problem;
    // The size is meaningful only for a regular file; for other kinds the problem is already set
    // and must not be replaced. Exactly 65536 bytes is still read.
    if (file.isRegular() && file.size > maxFileBytes)
        problem = u"it is larger than "_s + QString::number(maxFileBytes) + u" bytes"_s;
    if (!problem.isEmpty()) {
        const QString why =
            u"Settings: "_s + m_path + u" is not read ("_s + problem + u"); the defaults are used"_s;
        clog().error(why, VozuriveError(why));
        return {};
    }
    const QSettings store(m_path, QSettings::IniFormat);
    // Stops before the single values are read, so an unreadable file gives one error.
    if (store.status() != QSettings::NoError) {
        const QString why = u"Settings: "_s + m_path + u" could not be read; the defaults are used"_s;
        clog().error(why, VozuriveError(why));
        return {};
    }
    StoredSettings settings;
    settings.origin = readOrigin(store);
    settings.serviceUrl = readServiceUrl(store);
    settings.windowGeometry = readGeometry(store);
    settings.selectedTab = readTab(store);
    settings.textSize = readTextSize(store);
    settings.colorScheme = readColorScheme(store);
    return settings;
}

bool Settings::write(const StoredSettings &settings)
{
    // IniText starts a new header whenever the section changes, so keys of one section must stay
    // together here.
    IniText text;
    // The file is replaced whole, so leaving a key out also removes an earlier value. That is how
    // going back to a default takes effect.
    if (!settings.origin.isDefault()) {
        text.addText(labelKey, settings.origin.label);
        text.addText(latitudeKey, numberText(settings.origin.latitude));
        text.addText(longitudeKey, numberText(settings.origin.longitude));
    }
    if (settings.serviceUrl)
        text.addText(serviceUrlKey, *settings.serviceUrl);
    if (!settings.windowGeometry.isEmpty())
        text.addBytes(geometryKey, settings.windowGeometry);
    text.addText(tabKey, QString::number(settings.selectedTab));
    // Written only when chosen, so that a file of a run that chose nothing stays as it was.
    if (settings.colorScheme != ColorSchemeChoice::followDesktop)
        text.addText(colorSchemeKey, schemeName(settings.colorScheme));
    if (settings.textSize != 100)
        text.addText(textSizeKey, QString::number(settings.textSize));
    // Creates the folder for a first write. Its result isn't needed: without the folder the write
    // below fails and reports why.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (!WholeFileWriter::writeWhole(m_path, text.bytes(), &error)) {
        const QString why = u"Settings: "_s + m_path + u" could not be written: "_s + error;
        clog().error(why, VozuriveError(why));
        return false;
    }
    return true;
}

} // namespace vozurive
