#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>

namespace vozurive {

// One choice the service offers for a sort order, output mode or radius.
class SearchOption
{
public:
    SearchOption(Json code, QString shortDescription, QString longDescription, bool defaultOption);

    // "code" is taken unchanged (null when absent); the descriptions and "default" are required.
    static SearchOption fromJson(json::Value json);
    // "code", "short_description", "long_description", "default", in this order.
    Json toJson() const;

    // A text for sort orders, a number for radii; null when the service gave none.
    const Json &code() const { return m_code; }
    const QString &shortDescription() const { return m_shortDescription; }
    const QString &longDescription() const { return m_longDescription; }
    bool defaultOption() const { return m_defaultOption; }

private:
    Json m_code;
    QString m_shortDescription;
    QString m_longDescription;
    bool m_defaultOption = false;
};

} // namespace vozurive
