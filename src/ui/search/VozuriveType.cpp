/*
 * Turns a search kind into fixed text; whatever is not doctors reads as locations.
 */
#include "ui/search/VozuriveType.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(VozuriveType type)
{
    return type == VozuriveType::doctors ? u"VozuriveType.doctors"_s : u"VozuriveType.locations"_s;
}

} // namespace vozurive
