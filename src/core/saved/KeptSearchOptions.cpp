/*
 * Turns the doctor and location search options into one JSON object on disk and rebuilds them from
 * it. Writing and reading share the path and the two keys "doctors" and "locations", so a key
 * changed in one must change in the other. Failures are logged here and reach the caller as false
 * or as no options.
 */
#include "core/saved/KeptSearchOptions.h"

#include "core/json/JsonParse.h"
#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"
#include "core/util/WholeFileReader.h"
#include "core/util/WholeFileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace vozurive {

using namespace Qt::StringLiterals;

KeptSearchOptions::KeptSearchOptions(QString path)
    : m_path(std::move(path))
{ }

QString KeptSearchOptions::defaultPath()
{
    return QDir(SavedItemStore::dataFolder()).filePath(u"search-options.json"_s);
}

bool KeptSearchOptions::keep(const SearchOptions &options) const
{
    Json kept = Json::object();
    kept["doctors"] = options.doctorOptions().toJson();
    kept["locations"] = options.locationOptions().toJson();
    const QByteArray text = QByteArray::fromStdString(kept.dump());
    // Most starts load the options kept last time: the file is then left as it is.
    if (WholeFileReader::read(m_path, maxFileBytes).bytes == text)
        return true;
    // Also reached when the file is missing or unreadable: its bytes are then an empty optional,
    // which equals no text. The result of mkpath is ignored; writeWhole alone decides the outcome.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (!WholeFileWriter::writeWhole(m_path, text, &error)) {
        const QString why = u"The search options could not be kept in "_s + m_path + u": "_s + error;
        clog().error(why, VozuriveError(why));
        return false;
    }
    return true;
}

std::optional<SearchOptions> KeptSearchOptions::read() const
{
    const WholeFileReader::Result file = WholeFileReader::read(m_path, maxFileBytes);
    if (file.isMissing())
        return std::nullopt;
    // Tested after isMissing(), so an absent file gives none without a log entry and only other
    // read failures are logged.
    if (!file.bytes) {
        const QString why = u"The kept search options in "_s + m_path + u" cannot be read: "_s + file.error;
        clog().error(why, VozuriveError(why));
        return std::nullopt;
    }
    try {
        const json::Document document = json::parseAnswer(*file.bytes);
        if (!document.isJson())
            throw JsonReadError(u"the kept search options are not JSON"_s);
        const json::Value root = json::requireObject(document.root(), "kept search options");
        // Both halves are needed: an exception while reading either one leaves the caller with
        // none, not with half the options.
        return SearchOptions(SearchOptionsForType::fromJson(json::requiredObject(root, "doctors")),
                             SearchOptionsForType::fromJson(json::requiredObject(root, "locations")));
    } catch (const std::exception &error) {
        clog().error(u"Error reading the kept search options: "_s + QString::fromUtf8(error.what()), error);
        return std::nullopt;
    }
}

} // namespace vozurive
