#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace netzwach::posix {

/// A cursor position report (ESC [ row ; column R) found among typed bytes.
struct CursorReport {
  std::size_t begin = 0;  ///< offset of its ESC
  std::size_t end = 0;    ///< offset just behind its R
  int row = 0;
  int column = 0;
};

/// The first complete cursor position report in `bytes`, if any.
std::optional<CursorReport> find_cursor_report(std::string_view bytes);

/// What a byte typed on the terminal stands for: Ctrl+S holds, Ctrl+P echoes to the printer,
/// anything else is an ordinary key.
platform::Key key_of_byte(char byte);

}  // namespace netzwach::posix
