/*
 * Holds the settings of one typeahead request and writes them as a URL. The constructor settles
 * the include flags and takes the coordinates from the origin, while row limit, radius and the
 * other flags keep their defaults.
 */
#include "core/search/TypeaheadParameters.h"

#include "core/util/TextHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

QString flagText(bool flag)
{
    return flag ? u"true"_s : u"false"_s;
}

} // namespace

// Both flags off turns doctors on, so a request never excludes both kinds; locations alone stays
// locations alone.
TypeaheadParameters::TypeaheadParameters(QString keyword, bool includeDoctors, bool includeLocations,
                                         const SearchOrigin &origin)
    : m_keyword(std::move(keyword))
    , m_includeDoctors(includeDoctors || !includeLocations)
    , m_includeLocations(includeLocations)
    , m_lon(origin.longitude)
    , m_lat(origin.latitude)
{ }

// The keyword is free text and is percent-encoded, so that a character such as & cannot start a
// new query pair.
QString TypeaheadParameters::typeaheadURL(const QString &hostName) const
{
    return hostName + QString::fromLatin1(kPath) + u"?keyword="_qs + percentEncode(m_keyword)
        + u"&max_rows="_qs + numberText(qint64(m_maxRows)) + u"&include_doctors="_qs
        + flagText(m_includeDoctors) + u"&include_locations="_qs + flagText(m_includeLocations)
        + u"&include_metadata="_qs + flagText(m_includeMetadata) + u"&use_promise_await_all="_qs
        + flagText(m_usePromiseAwaitAll) + u"&longitude="_qs + numberText(m_lon) + u"&latitude="_qs
        + numberText(m_lat) + u"&max_radius_miles="_qs + numberText(qint64(m_maxRadiusMiles));
}

} // namespace vozurive
