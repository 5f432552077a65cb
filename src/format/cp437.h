#pragma once

#include <string_view>

/// Code page 437, the character set of the PC that writes the protocol.
namespace netzwach::cp437 {

/// The character the PC's display shows for `byte`, in UTF-8: the glyphs of the control bytes
/// (below 0x20, and 0x7F) included, so that no byte reaches a terminal as a control. Byte 0x00
/// is a blank, as the display shows it.
std::string_view glyph(unsigned char byte);

}  // namespace netzwach::cp437
