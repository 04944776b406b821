/*
 * Gives a profile image shape its qualified enum name as text.
 */
#include "core/records/ProfileImageType.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(ProfileImageType type)
{
    switch (type) {
    case ProfileImageType::square:
        return u"ProfileImageType.square"_s;
    }
    return {};
}

} // namespace vozurive
