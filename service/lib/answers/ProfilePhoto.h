#pragma once

#include <string>

namespace vozurive::service {

// Generated profile photos: the initials of a name in white on a colour chosen from the identifier,
// as a square SVG image.
class ProfilePhoto
{
public:
    static std::string svg(const std::string &name, const std::string &id);
    // The first letters of the first and last words of a name ("Elena M. Ruiz, MD" → "ER").
    static std::string initials(const std::string &name);
};

} // namespace vozurive::service
