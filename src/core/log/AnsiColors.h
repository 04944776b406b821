#pragma once

#include <QString>
#include <QtGlobal>

namespace vozurive {

// A colour as 0xAARRGGBB.
using Argb = quint32;

// The named colours of the standard Material palette that the logger uses, as ARGB values.
namespace Palette {
inline constexpr Argb redAccent = 0xFFFF5252;
inline constexpr Argb red = 0xFFF44336;
inline constexpr Argb green = 0xFF4CAF50;
inline constexpr Argb greenAccent = 0xFF69F0AE;
inline constexpr Argb yellow = 0xFFFFEB3B;
inline constexpr Argb yellowAccent = 0xFFFFFF00;
inline constexpr Argb blueAccent = 0xFF448AFF;
inline constexpr Argb blue = 0xFF2196F3;
inline constexpr Argb purpleAccent = 0xFFE040FB;
inline constexpr Argb purple = 0xFF9C27B0;
inline constexpr Argb cyanAccent = 0xFF18FFFF;
inline constexpr Argb cyan = 0xFF00BCD4;
inline constexpr Argb white = 0xFFFFFFFF;
inline constexpr Argb white70 = 0xB3FFFFFF;
inline constexpr Argb white60 = 0x99FFFFFF;
inline constexpr Argb white54 = 0x8AFFFFFF;
inline constexpr Argb white38 = 0x62FFFFFF;
inline constexpr Argb white30 = 0x4DFFFFFF;
inline constexpr Argb white24 = 0x3DFFFFFF;
inline constexpr Argb white12 = 0x1FFFFFFF;
inline constexpr Argb white10 = 0x1AFFFFFF;
inline constexpr Argb black = 0xFF000000;
inline constexpr Argb black87 = 0xDD000000;
inline constexpr Argb black54 = 0x8A000000;
inline constexpr Argb black45 = 0x73000000;
inline constexpr Argb black38 = 0x61000000;
inline constexpr Argb black26 = 0x42000000;
inline constexpr Argb black12 = 0x1F000000;
inline constexpr Argb grey = 0xFF9E9E9E;
} // namespace Palette

// The ANSI escape sequence of a palette colour; the empty text for a colour outside the palette.
QString toAnsiColor(Argb color);

// The colour's escape sequence, the text, then the reset sequence.
QString colorize(const QString &text, Argb color);

} // namespace vozurive
