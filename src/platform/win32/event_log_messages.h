#pragma once

#include <string_view>

#include "platform/output_streams.h"
#include "platform/win32/event_log.h"

namespace netzwach::win32 {

/// The messages a program writes in UTF-8 to its output and error, for the service: each
/// becomes one entry in `log`, its error as an error.
class EventLogMessages final : public platform::OutputStreams {
 public:
  explicit EventLogMessages(MessageLog& log) : log_(log) {}

  bool write_output(std::string_view utf8) override;
  bool write_error(std::string_view utf8) override;

 private:
  MessageLog& log_;
};

}  // namespace netzwach::win32
