#include "platform/posix/terminal/terminal_strings.h"

// terminfo's header defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>

namespace netzwach::posix {
namespace {

// tputs hands its bytes to a function of one character; this is where they go during a call.
thread_local std::string* t_padded_into = nullptr;

int take_byte(int byte) {
  t_padded_into->push_back(static_cast<char>(byte));
  return byte;
}

std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr answers (char*)-1 for a name that is no string capability.
  if (value == nullptr ||
      value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return {};
  }
  return value;
}

}  // namespace

std::string TerminalStrings::padded(const std::string& sequence) const {
  if (!from_terminfo_ || sequence.empty()) {
    return sequence;
  }
  std::string out;
  t_padded_into = &out;
  tputs(sequence.c_str(), 1, take_byte);
  t_padded_into = nullptr;
  return out;
}

std::string TerminalStrings::move(int row, int column) const {
  if (from_terminfo_) {
    return padded(tiparm(move_template_.c_str(), row - 1, column - 1));
  }
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string TerminalStrings::region(int top, int bottom) const {
  if (from_terminfo_) {
    return padded(tiparm(region_template_.c_str(), top - 1, bottom - 1));
  }
  return "\033[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

TerminalStrings TerminalStrings::load(int fd) {
  TerminalStrings strings;
  int status = 0;
  if (fd < 0 || setupterm(nullptr, fd, &status) != OK) {
    return strings;
  }
  strings.move_template_ = capability("cup");
  strings.region_template_ = capability("csr");
  strings.from_terminfo_ = !strings.move_template_.empty() && !strings.region_template_.empty();
  if (!strings.from_terminfo_) {
    return strings;
  }
  const auto take = [](std::string& into, const char* name) {
    if (std::string value = capability(name); !value.empty()) {
      into = std::move(value);
    }
  };
  take(strings.save_cursor_, "sc");
  take(strings.restore_cursor_, "rc");
  take(strings.erase_to_end_, "el");
  take(strings.scroll_forward_, "ind");
  take(strings.reset_attributes_, "sgr0");
  take(strings.bell_, "bel");
  return strings;
}

}  // namespace netzwach::posix
