#pragma once

#include <QString>

namespace vozurive {

// The two kinds of search panel.
enum class VozuriveType { doctors, locations };

// "VozuriveType." followed by the value's name.
QString toString(VozuriveType type);

} // namespace vozurive
