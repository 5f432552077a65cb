/*
 * Fills the control sequences from terminfo over the ANSI defaults that a TerminalStrings starts
 * with. Moves and scroll regions are built on request, from a template or in ANSI form.
 */
#include "platform/posix/terminal_strings.h"

// terminfo's header defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>
#undef bell
#undef save_cursor
#undef restore_cursor
#undef scroll_forward

#include <cstdio>

namespace netzwach::posix {
namespace {

// Both failure values of tigetstr, null for an absent capability and -1 for a name that is no
// string capability, become an empty string.
std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
    return {};
  }
  return value;
}

std::string expand(const std::string& pattern, int first, int second) {
  return tiparm(pattern.c_str(), first, second);
}

}  // namespace

std::string TerminalStrings::move(int row, int column) const {
  if (from_terminfo && !move_template.empty()) {
    // Terminfo parameters count from 0: move(5, 10) passes 4 and 9 here, while the ANSI form below
    // writes 5 and 10 as they are.
    return expand(move_template, row - 1, column - 1);
  }
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string TerminalStrings::region(int top, int bottom) const {
  if (from_terminfo && !region_template.empty()) {
    return expand(region_template, top - 1, bottom - 1);
  }
  return "\033[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

TerminalStrings load_terminal_strings(int fd) {
  TerminalStrings strings;
  int status = 0;
  // With a status pointer given, setupterm returns an error instead of printing a message and
  // ending the program.
  if (setupterm(nullptr, fd, &status) != OK) {
    return strings;
  }
  strings.move_template = capability("cup");
  strings.region_template = capability("csr");
  // Either one missing turns both off, so moves and regions come from the same source.
  strings.from_terminfo = !strings.move_template.empty() && !strings.region_template.empty();
  if (!strings.from_terminfo) {
    return strings;
  }
  auto take = [](std::string& into, const char* name) {
    std::string value = capability(name);
    if (!value.empty()) {
      // A capability the entry lacks keeps its ANSI default.
      into = value;
    }
  };
  take(strings.save_cursor, "sc");
  take(strings.restore_cursor, "rc");
  take(strings.erase_to_end, "el");
  take(strings.scroll_forward, "ind");
  take(strings.reset_attributes, "sgr0");
  take(strings.bell, "bel");
  return strings;
}

}  // namespace netzwach::posix
