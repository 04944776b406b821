#include "core/saved/KeptSearchOptions.h"

#include "core/json/JsonParse.h"
#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QFile existing(m_path);
    if (existing.size() == text.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        const QString why =
            u"The search options could not be kept in "_s + m_path + u": "_s + file.errorString();
        clog().error(why, VozuriveError(why));
        return false;
    }
    return true;
}

std::optional<SearchOptions> KeptSearchOptions::read() const
{
    QFile file(m_path);
    if (!file.exists())
        return std::nullopt;
    if (file.size() > maxFileBytes || !file.open(QIODevice::ReadOnly)) {
        const QString why = u"The kept search options in "_s + m_path + u" cannot be read"_s;
        clog().error(why, VozuriveError(why));
        return std::nullopt;
    }
    try {
        const json::Document document = json::parseAnswer(file.read(maxFileBytes));
        if (!document.isJson())
            throw JsonReadError(u"the kept search options are not JSON"_s);
        const json::Value root = json::requireObject(document.root(), "kept search options");
        return SearchOptions(SearchOptionsForType::fromJson(json::requiredObject(root, "doctors")),
                             SearchOptionsForType::fromJson(json::requiredObject(root, "locations")));
    } catch (const std::exception &error) {
        clog().error(u"Error reading the kept search options: "_s + QString::fromUtf8(error.what()), error);
        return std::nullopt;
    }
}

} // namespace vozurive
