/*
 * Gathers output bytes in line_, across calls if need be, until a line end logs them; error lines
 * bypass that buffer.
 */
#include "platform/win32/event_log_std_handles.h"

#include "format/protocol_stamp.h"
#include "platform/win32/cp437_wide.h"

namespace netzwach::win32 {

void EventLogStdHandles::write_output(std::string_view bytes) {
  for (const char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      log_line();
    } else {
      line_.push_back(byte);
    }
  }
}

void EventLogStdHandles::write_error_line(std::string_view text) {
  log_.report_error(cp437_to_wide(text));
}

void EventLogStdHandles::log_line() {
  // CR LF comes here twice: the second time line_ is empty, last is npos and nothing is logged.
  const std::size_t last = line_.find_last_not_of(' ');
  if (last != std::string::npos && !protocol::read_stamp(line_.substr(0, last + 1))) {
    log_.inform(cp437_to_wide(std::string_view(line_).substr(0, last + 1)));
  }
  line_.clear();
}

}  // namespace netzwach::win32
