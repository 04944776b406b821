#pragma once

#include <string>
#include <string_view>

namespace vozurive::service {

// Tells whether an open file is a whole, current dataset image before anything in it is used:
// its header (magic bytes, version, byte order, struct sizes, its own checksum), the file's size,
// every section's bounds, the database it was made from, the checksum of every section (read
// through the file, not mapped, so that checking leaves nothing in this process's memory) and
// where the root points.
class ImageCheck
{
public:
    // Why the image cannot be served; empty when it can. `identity`: of the database it must have
    // been made from.
    static std::string refusal(int fd, std::string_view identity);
};

} // namespace vozurive::service
