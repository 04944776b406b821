#include "search/SearchResponseType.h"

namespace vozurive {

QString toString(SearchResponseType type)
{
    return type == SearchResponseType::doctors ? QStringLiteral("SearchResponseType.doctors")
                                               : QStringLiteral("SearchResponseType.locations");
}

} // namespace vozurive
