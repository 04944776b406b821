#pragma once

#include "core/json/JsonValue.h"
#include "core/search/SearchOrigin.h"

#include <QString>

namespace vozurive {

// One place the service publishes as a point to search from: a city and ZIP code with its centre.
class Place
{
public:
    Place(QString label, QString city, QString state, QString zip, double longitude, double latitude);

    // Reads one entry of "places". "label", "longitude" and "latitude" are required (the point as
    // doubles within the globe, the label not empty and at most SearchOrigin::maxLabelLength
    // characters); "city", "state" and "zip" may be missing. Throws JsonReadError otherwise.
    static Place fromJson(json::Value json);

    const QString &label() const { return m_label; }
    const QString &city() const { return m_city; }
    const QString &state() const { return m_state; }
    const QString &zip() const { return m_zip; }
    double longitude() const { return m_longitude; }
    double latitude() const { return m_latitude; }

    // The place as the point searches are made from, named by its label.
    SearchOrigin origin() const { return SearchOrigin { m_longitude, m_latitude, m_label }; }

    bool operator==(const Place &other) const = default;

private:
    QString m_label;
    QString m_city;
    QString m_state;
    QString m_zip;
    double m_longitude;
    double m_latitude;
};

} // namespace vozurive
