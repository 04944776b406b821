/*
 * Wraps text in terminal colour sequences. colorize() puts the sequence that toAnsiColor() finds
 * before the text and a reset after it. Several palette colours share one code, so green and
 * greenAccent look alike.
 */
#include "core/log/AnsiColors.h"

#include <array>
#include <utility>

namespace vozurive {
namespace {

// Compared in this order; the first match wins.
constexpr std::array<std::pair<Argb, const char *>, 29> kAnsiCodes { {
    { Palette::redAccent, "31" },   { Palette::red, "91" },        { Palette::green, "92" },
    { Palette::greenAccent, "92" }, { Palette::yellow, "33" },     { Palette::yellowAccent, "93" },
    { Palette::blueAccent, "34" },  { Palette::blue, "94" },       { Palette::purpleAccent, "35" },
    { Palette::purple, "95" },      { Palette::cyanAccent, "36" }, { Palette::cyan, "96" },
    { Palette::white, "37" },       { Palette::white70, "97" },    { Palette::white60, "97" },
    { Palette::white30, "97" },     { Palette::white10, "97" },    { Palette::white54, "97" },
    { Palette::white38, "97" },     { Palette::white24, "97" },    { Palette::white12, "97" },
    { Palette::black, "30" },       { Palette::grey, "90" },       { Palette::black87, "90" },
    { Palette::black54, "90" },     { Palette::black45, "90" },    { Palette::black38, "90" },
    { Palette::black26, "90" },     { Palette::black12, "90" },
} };

} // namespace

QString toAnsiColor(Argb color)
{
    for (const auto &[paletteColor, code] : kAnsiCodes) {
        // The whole ARGB value must match, alpha included: Palette::red gives ESC[91m, the same
        // red at another alpha gives nothing.
        if (paletteColor == color)
            return u"\x1b["_qs + QString::fromLatin1(code) + u'm';
    }
    return {};
}

QString colorize(const QString &text, Argb color)
{
    // The reset is added even when no colour was found, and it also ends a colour set around this
    // text.
    return toAnsiColor(color) + text + u"\x1b[0m"_qs;
}

} // namespace vozurive
