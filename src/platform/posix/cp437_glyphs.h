#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace netzwach::posix {

/// The bytes the terminal is sent for each code page 437 byte, as the PC display shows it, the
/// glyphs of the bytes below 0x20 and of 0x7F included.
using GlyphTable = std::array<std::string, 256>;

/// The terminal's character set as the locale names it (LC_CTYPE from the environment); the
/// C locale, which names plain ASCII, gets UTF-8.
std::string terminal_charset();

/// Builds the table for `charset` (iconv for a set other than UTF-8); what the set cannot show
/// is transliterated.
GlyphTable make_cp437_glyphs(const std::string& charset);

}  // namespace netzwach::posix
