#include "records/ProfileImageType.h"

namespace vozurive {

QString toString(ProfileImageType type)
{
    switch (type) {
    case ProfileImageType::square:
        return QStringLiteral("ProfileImageType.square");
    }
    return {};
}

} // namespace vozurive
