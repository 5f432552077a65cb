#include "platform/win32/event_log_messages.h"

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

// An entry is a line: the message's own line end would show as an empty line.
std::wstring entry_of(std::string_view utf8) {
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) {
    utf8.remove_suffix(1);
  }
  return widen(utf8);
}

}  // namespace

bool EventLogMessages::write_output(std::string_view utf8) {
  log_.inform(entry_of(utf8));
  return true;
}

bool EventLogMessages::write_error(std::string_view utf8) {
  log_.report_error(entry_of(utf8));
  return true;
}

}  // namespace netzwach::win32
