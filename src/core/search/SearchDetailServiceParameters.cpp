/*
 * Holds the fields of one detail request and writes them as a URL. Both constructors end in the
 * same member initialisation, and the URL is built from the current fields on each call, so a
 * change made through a setter shows in the next one.
 */
#include "core/search/SearchDetailServiceParameters.h"

#include "core/util/TextHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SearchDetailServiceParameters::SearchDetailServiceParameters(QString id, double longitude, double latitude,
                                                             bool includeMetadata)
    : m_id(std::move(id))
    , m_longitude(longitude)
    , m_latitude(latitude)
    , m_includeMetadata(includeMetadata)
{ }

SearchDetailServiceParameters::SearchDetailServiceParameters(QString id, const SearchOrigin &origin,
                                                             bool includeMetadata)
    : SearchDetailServiceParameters(std::move(id), origin.longitude, origin.latitude, includeMetadata)
{ }

QString SearchDetailServiceParameters::searchDetailURL(const QString &hostName) const
{
    // Of the values, only the identifier is free text and needs encoding; the others are numbers
    // and the words true or false.
    return hostName + QString::fromLatin1(kPath) + u"?ID="_qs + percentEncode(m_id) + u"&longitude="_qs
        + numberText(m_longitude) + u"&latitude="_qs + numberText(m_latitude) + u"&include_metadata="_qs
        + (m_includeMetadata ? u"true"_s : u"false"_s);
}

} // namespace vozurive
