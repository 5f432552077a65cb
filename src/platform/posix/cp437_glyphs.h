#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace netzwach::posix {

/// UTF-8 for each code page 437 byte as the PC display shows it, the glyphs of the bytes
/// below 0x20 and of 0x7F included.
using GlyphTable = std::array<std::string, 256>;

/// Builds the table, the upper half through iconv.
GlyphTable make_cp437_glyphs();

}  // namespace netzwach::posix
