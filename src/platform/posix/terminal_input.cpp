/*
 * Picks cursor position reports out of typed bytes and sorts single bytes into keys. The offsets
 * in a report let a caller separate it from the typing around it.
 */
#include "platform/posix/terminal_input.h"

namespace netzwach::posix {
namespace {

// Reads decimal digits at `at`; false when there are none.
bool read_number(std::string_view bytes, std::size_t& at, int& value) {
  // Five digits at most keep the value within int; a sixth stays unread, so the caller's test for
  // the separator fails.
  const std::size_t start = at;
  value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 5) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  return at > start;
}

}  // namespace

std::optional<CursorReport> find_cursor_report(std::string_view bytes) {
  // A failed match resumes just behind its ESC, so a report starting later is still found.
  // "\033[12;40R" gives row 12, column 40, begin 0 and end 8.
  for (std::size_t begin = bytes.find('\033'); begin != std::string_view::npos;
       begin = bytes.find('\033', begin + 1)) {
    std::size_t at = begin + 1;
    CursorReport report;
    if (at < bytes.size() && bytes[at] == '[' && read_number(bytes, ++at, report.row) &&
        at < bytes.size() && bytes[at] == ';' && read_number(bytes, ++at, report.column) &&
        at < bytes.size() && bytes[at] == 'R') {
      report.begin = begin;
      report.end = at + 1;
      return report;
    }
  }
  return std::nullopt;
}

platform::Key key_of_byte(char byte) {
  switch (byte) {
    case '\x13':
      return platform::Key::Hold;
    case '\x10':
      return platform::Key::Echo;
    default:
      return platform::Key::Other;
  }
}

}  // namespace netzwach::posix
