#pragma once

#include <QString>

namespace vozurive {

// The shape in which a profile image is shown; every profile image is shown square.
enum class ProfileImageType { square };

// "ProfileImageType." followed by the value's name.
QString toString(ProfileImageType type);

} // namespace vozurive
