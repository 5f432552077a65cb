#pragma once

#include <string>
#include <string_view>

namespace netzwach::report {

/// UTF-8 for bytes from a protocol file: each byte as the code page 437 character it is on the
/// PC that wrote it, control bytes as the PC's glyphs for them, so none reaches a terminal raw.
std::string cp437_to_utf8(std::string_view bytes);

/// A name from the command line, safe to show: control characters (C0, DEL, C1) and bytes that
/// are no UTF-8 become "?".
std::string printable_name(std::string_view name);

/// Columns a UTF-8 text takes on the terminal (one per character; the report uses no wide ones).
std::size_t display_width(std::string_view utf8);

}  // namespace netzwach::report
