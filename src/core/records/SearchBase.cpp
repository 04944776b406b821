/*
 * Builds the fields shared by search records from a JSON object, writes them back, and supplies
 * the directory date as text. Reading puts the lists in display order once: specialties go through
 * the keyword sort, which relies on the two matching helpers above it, while languages and
 * insurances are sorted plainly.
 */
#include "core/records/SearchBase.h"

#include "core/json/JsonReader.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>
#include <vector>

namespace vozurive {

using namespace Qt::StringLiterals;

SearchBase SearchBase::fromJson(const std::optional<QString> &searchKeyword, json::Value json)
{
    json::requireObject(json, "record");
    SearchBase base;
    base.m_searchKeyword = searchKeyword;
    base.m_npi = json::optionalText(json, "npi");
    // The one field read here that must be present; the optional objects below leave their default
    // record in place when absent.
    base.m_distanceMiles = json::requiredDouble(json, "distance");
    if (const std::optional<json::Value> urls = json::optionalObject(json, "urls"))
        base.m_urls = ProviderURLs::fromJson(*urls);
    if (const std::optional<json::Value> rating = json::optionalObject(json, "rating"))
        base.m_rating = StarRating::fromJson(*rating);
    base.m_languages = json::textList(json, "languages");
    base.m_insurances = json::textList(json, "insurances");
    base.m_specialties = json::textList(json, "specialties");
    sortByKeyword(base.m_specialties, searchKeyword);
    // QString's own ordering compares code units, so capital letters come before small ones
    // whatever the locale.
    std::sort(base.m_languages.begin(), base.m_languages.end());
    std::sort(base.m_insurances.begin(), base.m_insurances.end());
    if (const std::optional<QString> updated = json::optionalText(json, "last_updated")) {
        const QDate date = QDate::fromString(*updated, Qt::ISODate);
        // Qt's ISO parser can also take a date followed by a time, so the length test keeps only
        // the bare form: "2024-03-05" is stored, "2024-03-05T10:00:00" leaves the date none.
        if (date.isValid() && updated->size() == 10)
            base.m_directoryUpdated = date;
    }
    return base;
}

QString SearchBase::directoryUpdatedText() const
{
    if (!m_directoryUpdated)
        return {};
    // A fixed locale keeps the month name English on every system, as in "March 5, 2024".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return u"Directory information updated on "_s + english.toString(*m_directoryUpdated, u"MMMM d, yyyy"_s);
}

Json SearchBase::toJson() const
{
    // The search keyword and the directory date are not written, so they do not survive a round
    // trip.
    Json json = Json::object();
    json["npi"] = json::orNull(m_npi);
    json["distance"] = m_distanceMiles;
    json["urls"] = m_urls.toJson();
    json["specialties"] = json::toJson(m_specialties);
    json["languages"] = json::toJson(m_languages);
    json["insurances"] = json::toJson(m_insurances);
    json["rating"] = m_rating.toJson();
    return json;
}

const QString &SearchBase::usesHealthSystemEmrSVG()
{
    static const QString asset = u"assets/svg/dadudelogo.svg"_s;
    return asset;
}

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether the item, lower-cased, contains the lower-case needle. An ASCII item is lowered on the
// stack rather than in an allocated copy: its lower case is ASCII, so only an ASCII needle can be in
// it.
bool lowerContains(const QString &item, const QString &lowerNeedle, bool asciiNeedle)
{
    // Full Unicode lowering is needed here, and it can even yield ASCII: the Kelvin sign becomes
    // "k".
    if (!isAscii(item))
        return item.toLower().contains(lowerNeedle);
    if (!asciiNeedle)
        return false;
    QVarLengthArray<char16_t, 128> lowered(item.size());
    std::transform(item.begin(), item.end(), lowered.begin(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    });
    return QStringView(lowered.data(), lowered.size()).contains(lowerNeedle);
}

} // namespace

void SearchBase::sortByKeyword(QStringList &items, const std::optional<QString> &keyword)
{
    const std::optional<QString> needle = keyword ? std::optional(keyword->toLower()) : std::nullopt;
    const bool asciiNeedle = needle && isAscii(*needle);
    // Each item's key is worked out once, not at every comparison.
    std::vector<std::pair<qsizetype, QString>> keyed;
    keyed.reserve(std::size_t(items.size()));
    for (QString &item : items) {
        qsizetype key = item.size();
        // Shorter items come first, and a match gains 100 places. For "cardio", "Cardiology" gets
        // 10 - 100 = -90 and "Interventional Cardiology" -75, both ahead of "Surgery" at 7. A
        // match over 100 characters longer than a non-match still falls behind it.
        if (needle && lowerContains(item, *needle, asciiNeedle))
            key -= 100;
        keyed.emplace_back(key, std::move(item));
    }
    // Stability keeps items with equal keys in their received order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[std::size_t(i)].second);
}

} // namespace vozurive
