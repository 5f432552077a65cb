#pragma once

#include <string>
#include <string_view>

#include "platform/std_handles.h"
#include "platform/win32/event_log.h"

namespace netzwach::win32 {

/// The standard handles of the service, which has no console and whose handles lead nowhere:
/// the screen's lines go to the event log, one entry a line, so that the start, each run-time
/// error report and the interpreter's messages are kept. The minute's stamp, which the screen
/// shows each minute, is no event: 1440 entries a day would bury those that matter. Nothing
/// is read: no key reaches the service.
class EventLogStdHandles final : public platform::StdHandles {
 public:
  explicit EventLogStdHandles(MessageLog& log) : log_(log) {}

  /// Always: the lines are written as to a file, without the screen's cursor control.
  bool output_redirected() override { return true; }
  bool input_redirected() override { return true; }
  /// Code page 437 bytes; each line is logged when its end (CR or LF) comes.
  void write_output(std::string_view bytes) override;
  /// Never: the report's line reaches the log through standard output already.
  bool error_redirected() override { return false; }
  void write_error_line(std::string_view text) override;

 private:
  void log_line();

  MessageLog& log_;
  std::string line_;
};

}  // namespace netzwach::win32
