/*
 * Reads a place from JSON and refuses it with JsonReadError unless it has a label and coordinates
 * within range. Label, longitude and latitude are required and checked in that order; city, state
 * and ZIP code may be absent. The place is built last, from parts already checked.
 */
#include "core/search/Place.h"

#include "core/json/JsonReader.h"

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Place names, cities, states and ZIP codes are short; a longer text is no place.
constexpr qsizetype maxPartLength = 64;

QString shortText(json::Value object, std::string_view key, qsizetype limit, bool required,
                  const json::Where &where)
{
    // For an optional part, missing, null and empty all end up as the empty text.
    const QString text = required ? json::requiredText(object, key, where)
                                  : json::optionalText(object, key, where).value_or(QString());
    // A text of exactly the limit passes; a longer one is refused, not cut. The size counts UTF-16
    // units, so an emoji can take two or more.
    if (text.size() > limit)
        throw JsonReadError(u"\""_s + json::toQString(key) + u"\": longer than "_s + QString::number(limit)
                                + u" characters"_s,
                            where);
    return text;
}

} // namespace

Place::Place(QString label, QString city, QString state, QString zip, double longitude, double latitude)
    : m_label(std::move(label))
    , m_city(std::move(city))
    , m_state(std::move(state))
    , m_zip(std::move(zip))
    , m_longitude(longitude)
    , m_latitude(latitude)
{ }

Place Place::fromJson(json::Value json)
{
    // Taken once and passed on, so errors raised in shortText() carry the same position as those
    // raised here.
    const json::Where where = json::Where::current();
    json::requireObject(json, "place", where);
    QString label = shortText(json, "label", SearchOrigin::maxLabelLength, true, where);
    // Trimming is for this test only; the label keeps its outer blanks.
    if (label.trimmed().isEmpty())
        throw JsonReadError(u"\"label\": expected a place name, got an empty text"_s, where);
    const double longitude = json::requiredDouble(json, "longitude", where);
    if (!SearchOrigin::isLongitude(longitude))
        throw JsonReadError(u"\"longitude\": "_s + QString::number(longitude) + u" is outside -180 to 180"_s,
                            where);
    const double latitude = json::requiredDouble(json, "latitude", where);
    if (!SearchOrigin::isLatitude(latitude))
        throw JsonReadError(u"\"latitude\": "_s + QString::number(latitude) + u" is outside -90 to 90"_s,
                            where);
    // C++ does not fix the order in which arguments are evaluated, so when two of these parts are
    // too long the error may name either.
    return Place(std::move(label), shortText(json, "city", maxPartLength, false, where),
                 shortText(json, "state", maxPartLength, false, where),
                 shortText(json, "zip", maxPartLength, false, where), longitude, latitude);
}

} // namespace vozurive
