#include "search/VozuriveType.h"

namespace vozurive {

QString toString(VozuriveType type)
{
    return type == VozuriveType::doctors ? QStringLiteral("VozuriveType.doctors")
                                         : QStringLiteral("VozuriveType.locations");
}

} // namespace vozurive
