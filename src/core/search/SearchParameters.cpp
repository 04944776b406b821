/*
 * Keeps the properties of a search as one JSON object and turns them into a query URL.
 * Constructors, setters, suggestions and loaded defaults write into that object, and queryURL
 * walks it, skips nulls and encodes each remaining value by the data type of its field mapping.
 * Null therefore means "not set" throughout. The origin is also kept as a member, so that clear()
 * can write it back after wiping the properties.
 */
#include "core/search/SearchParameters.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonValueText.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/options/SearchFieldMappings.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchParameterNames.h"
#include "core/search/TypeaheadSuggestion.h"
#include "core/util/TextHelpers.h"

#include <array>

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

// The null that valueOf returns for a missing property. It must live as long as the program,
// because callers receive a reference to it.
const Json kAbsent;

const char *const kOutputMode = "for_app_list";

// The properties that, holding a text or list, give every kind of search something to search for; also
// the common properties that follow the fixed settings, in this order.
constexpr std::array<QLatin1String, 9> kSearchTerms { parameter::keyword,      parameter::nameMatch,
                                                      parameter::locationName, parameter::locationType,
                                                      parameter::specialties,  parameter::services,
                                                      parameter::ailments,     parameter::insurances,
                                                      parameter::languages };

std::string keyOf(const QString &property)
{
    return property.toStdString();
}

// Appends "&" when the query already holds a pair.
void appendPair(QString &query, const QString &name, const QString &valueText)
{
    if (!query.isEmpty())
        query += u'&';
    query += name;
    query += u'=';
    query += valueText;
}

// Called only for the types "float" and "int", so the data type dereferenced in the message is
// present.
QString numberValueText(const SearchFieldMap &map, const Json &value)
{
    if (!value.is_number())
        throw VozuriveError(u"Property "_qs + map.clientProperty() + u" is sent as "_qs + *map.dataType()
                            + u" but holds "_qs + json::describe(value));
    return jsonValueText(value);
}

// Expects a value that is not null. A value that does not fit a numeric or boolean type throws
// instead of being converted, so a boolean property holding 1 is refused.
void appendEncoded(QString &query, const SearchFieldMap &map, const Json &value)
{
    // A mapping without a data type ends in the last branch and is reported as "Unknown dataType:
    // null".
    const QString type = map.dataType().value_or(u"null"_s);
    const QString &name = map.queryName();
    if (type == u"float" || type == u"int") {
        appendPair(query, name, numberValueText(map, value));
    } else if (type == u"boolean") {
        if (!value.is_boolean())
            throw VozuriveError(u"Property "_qs + map.clientProperty() + u" is sent as boolean but holds "_qs
                                + json::describe(value));
        appendPair(query, name, value.get<bool>() ? u"true"_s : u"false"_s);
    } else if (type == u"string") {
        appendPair(query, name, percentEncode(map.fromMappedValue(value)));
    } else if (type == u"string[]") {
        // A single value stands for a list of one.
        if (!value.is_array()) {
            appendPair(query, name, percentEncode(map.fromMappedValue(value)));
            return;
        }
        // Each item becomes a pair of its own: ["A", "B"] under the name "x" gives "x=A&x=B" when
        // no value map applies. An empty list adds nothing.
        for (const Json &item : value)
            appendPair(query, name, percentEncode(map.fromMappedValue(item)));
    } else {
        throw VozuriveError(u"Unknown dataType: "_qs + type);
    }
}

} // namespace

SearchParameters::SearchParameters(const QString &sortByCode, const SearchOrigin &origin)
    : m_origin(origin)
{
    using namespace parameter;
    writeOrigin();
    m_properties[key(maxRows)] = nullptr;
    m_properties[key(maxRadiusMiles)] = 100;
    // The constant is written with its namespace because the constructor's argument has the same
    // name and would hide it.
    m_properties[key(parameter::sortByCode)] = sortByCode.toStdString();
    m_properties[key(outputMode)] = kOutputMode;
    m_properties[key(includeMetadata)] = false;
    for (const QLatin1String property : kSearchTerms)
        m_properties[key(property)] = nullptr;
}

const Json &SearchParameters::operator[](const QString &property) const
{
    return valueOf(property.toStdString());
}

// Uses find() because operator[] on a const Json requires the key to exist. The reference returned
// for a stored property points into the property map, so it must not be kept across changes to it.
const Json &SearchParameters::valueOf(std::string_view property) const
{
    const auto found = m_properties.find(property);
    return found == m_properties.end() ? kAbsent : *found;
}

void SearchParameters::set(const QString &property, Json value)
{
    m_properties[property.toStdString()] = std::move(value);
}

bool SearchParameters::hasValue(const QString &property) const
{
    return hasValueAt(property.toStdString());
}

// Counts only a text or list with content. Numbers and booleans give false, so settings such as
// the radius of 100 are no search data.
bool SearchParameters::hasValueAt(std::string_view property) const
{
    const Json &value = valueOf(property);
    return (value.is_string() && !value.get_ref<const std::string &>().empty())
        || (value.is_array() && !value.empty());
}

// Wider than hasValueAt: a number or boolean counts as present, even 0 or false, while an empty
// text, list or object does not.
bool SearchParameters::isPresentAndNotEmpty(std::string_view property) const
{
    const Json &value = valueOf(property);
    if (value.is_string())
        return !value.get_ref<const std::string &>().empty();
    if (value.is_array() || value.is_object())
        return !value.empty();
    return !value.is_null();
}

bool SearchParameters::hasData() const
{
    for (const QLatin1String property : kSearchTerms) {
        if (hasValueAt(parameter::key(property)))
            return true;
    }
    return false;
}

// Leaves the sort code and the radius null, so initDefaults or their setters must run again before
// these are sent.
void SearchParameters::clear()
{
    using namespace parameter;
    // Values are set to null rather than erased, which keeps the keys and does not disturb the
    // iteration.
    for (auto &[name, value] : m_properties.items())
        value = nullptr;
    writeOrigin();
    m_properties[key(outputMode)] = kOutputMode;
    m_properties[key(includeMetadata)] = false;
}

void SearchParameters::setOrigin(const SearchOrigin &origin)
{
    m_origin = origin;
    writeOrigin();
}

// Must follow each change of m_origin, since queries read the properties and not the member. The
// label is not written and so never becomes part of a query.
void SearchParameters::writeOrigin()
{
    m_properties[parameter::key(parameter::longitude)] = m_origin.longitude;
    m_properties[parameter::key(parameter::latitude)] = m_origin.latitude;
}

void SearchParameters::initDefaults(const SearchOptionsForType &options)
{
    // Both options are looked up before anything is written, so a missing one throws with the
    // properties unchanged.
    const auto sortOption = options.defaultSortOption();
    if (!sortOption)
        throw VozuriveError(u"The search options have no default sort option"_s);
    const auto distanceOption = options.defaultDistanceOption();
    if (!distanceOption)
        throw VozuriveError(u"The search options have no default distance option"_s);
    m_properties[parameter::key(parameter::sortByCode)] = sortOption->code();
    m_properties[parameter::key(parameter::maxRadiusMiles)] = distanceOption->code();
}

// Writes one property, chosen by the match type, and leaves the others alone, so terms set earlier
// still apply unless clear() is called first. A "specialty" suggestion "Cardiology" gives
// specialties ["Cardiology"]; a type not named below becomes the keyword.
void SearchParameters::loadFromSuggestion(const TypeaheadSuggestion &suggestion)
{
    const QString &type = suggestion.matchType();
    const std::string text = suggestion.matchString().toStdString();
    using namespace parameter;
    const auto setList = [&](QLatin1String property) { m_properties[key(property)] = Json::array({ text }); };
    if (type == u"doctor")
        m_properties[key(nameMatch)] = text;
    else if (type == u"location" || type == u"pharmacy")
        m_properties[key(locationName)] = text;
    else if (type == u"specialty")
        setList(specialties);
    else if (type == u"service")
        setList(services);
    else if (type == u"ailment")
        setList(ailments);
    else if (type == u"location_type")
        setList(locationType);
    else
        m_properties[key(keyword)] = text;
}

void SearchParameters::setKeyword(const QString &keyword)
{
    setText(parameter::keyword, keyword);
}

void SearchParameters::setSortByCode(const QString &code)
{
    setText(parameter::sortByCode, code);
}

void SearchParameters::setMaxRadiusMiles(qint64 miles)
{
    m_properties[parameter::key(parameter::maxRadiusMiles)] = miles;
}

// Replaces the earlier list. Without identifiers the property holds an empty list rather than
// null, which adds no pair to the query when it is mapped as "string[]".
void SearchParameters::setMyProviders(const QStringList &providerIds)
{
    Json list = Json::array();
    for (const QString &id : providerIds)
        list.push_back(id.toStdString());
    m_properties[parameter::key(parameter::myProviders)] = std::move(list);
}

// No text stores null, but an empty text is stored as it is: hasValue() reports it as missing, yet
// it is not null.
void SearchParameters::setText(const QString &property, const std::optional<QString> &text)
{
    m_properties[keyOf(property)] = text ? Json(text->toStdString()) : Json();
}

void SearchParameters::setFlag(const QString &property, bool on)
{
    // Off is stored as null, not false, because a stored false would be sent and would count as
    // search data among the yes/no doctor filters.
    m_properties[keyOf(property)] = on ? Json(true) : Json();
}

void SearchParameters::toggleListValue(const QString &property, const QString &value, bool chosen)
{
    Json &current = m_properties[keyOf(property)];
    const std::string text = value.toStdString();
    if (!current.is_array()) {
        current = Json::array({ text });
        return;
    }
    if (chosen) {
        current.push_back(text);
    } else {
        // Removes each item equal to the value and keeps the order of the others: ["A", "B", "A"]
        // without "A" becomes ["B"].
        Json kept = Json::array();
        for (Json &item : current) {
            if (!(item.is_string() && item.get_ref<const std::string &>() == text))
                kept.push_back(std::move(item));
        }
        current = std::move(kept);
    }
    // Never an empty list: a list without values is no filter.
    if (current.empty())
        current = nullptr;
}

// A property that is null and one that was never set both give no text.
std::optional<QString> SearchParameters::valueText(const QString &property) const
{
    const Json &value = (*this)[property];
    if (value.is_null())
        return std::nullopt;
    return jsonValueText(value);
}

// A value that is not a list, even a single text, gives an empty result.
QStringList SearchParameters::listValues(const QString &property) const
{
    QStringList values;
    const Json &value = (*this)[property];
    if (value.is_array()) {
        for (const Json &item : value)
            values.append(jsonValueText(item));
    }
    return values;
}

bool SearchParameters::containsListValue(const QString &property, const QString &value) const
{
    const Json &current = (*this)[property];
    if (!current.is_array())
        return false;
    const std::string wanted = value.toStdString();
    for (const Json &item : current) {
        // The type is checked first because get_ref throws for an item that is not a string.
        if (item.is_string() && item.get_ref<const std::string &>() == wanted)
            return true;
    }
    return false;
}

// True only for a stored true; false, null, a missing property and values of other types read as
// off.
bool SearchParameters::isFlagSet(const QString &property) const
{
    const Json &value = (*this)[property];
    return value.is_boolean() && value.get<bool>();
}

// Throws VozuriveError when a mapped value does not fit its data type, so no URL is made from part
// of the properties.
QString SearchParameters::queryURL(const QString &hostName, const QString &path,
                                   const SearchFieldMappings &fieldMappings) const
{
    QString query;
    for (const auto &[name, value] : m_properties.items()) {
        // Nulls must be dropped before encoding, where the number and boolean checks would throw
        // on them.
        if (value.is_null())
            continue;
        const SearchFieldMap *map = fieldMappings.find(json::toQString(name));
        // A property without a mapping is skipped without an error, so a newly added one reaches
        // the service only once the mappings name it.
        if (map)
            appendEncoded(query, *map, value);
    }
    // The question mark is written even when no property was sent.
    const QString url = hostName + path + u'?' + query;
    clog().info(u"SearchURL: "_qs + url);
    return url;
}

// Lists the properties under their own names and without encoding, including those that have no
// mapping and are missing from the URL.
QString SearchParameters::toString() const
{
    QStringList parts;
    for (const auto &[name, value] : m_properties.items()) {
        if (!value.is_null())
            parts.append(json::toQString(name) + u": "_qs + jsonValueText(value));
    }
    return parts.join(u", "_s);
}

} // namespace vozurive
