#pragma once

#include <QString>

namespace vozurive {

// One value of a filter and the number of matches that have it.
struct SearchFilterOption
{
    QString value;
    qint64 count = 0;

    bool operator==(const SearchFilterOption &other) const = default;
};

} // namespace vozurive
