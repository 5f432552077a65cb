#pragma once

#include <string>
#include <vector>

#include "format/protocol_files.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/output_streams.h"
#include "platform/path_style.h"
#include "platform/text_encoder.h"

namespace netzwach::report {

/// What the report asks of the machine.
struct ReportPlatform {
  platform::FileSystem& files;
  platform::PathStyle& paths;
  platform::Clock& clock;
  platform::OutputStreams& streams;
  platform::TextEncoder& encoder;
  /// The protocol read when the arguments name none.
  std::string default_file = std::string(protocol::kProtocolFileName);
};

/// The whole program behind main: arguments without the program name, the program's version;
/// returns the exit code.
int run_report(const std::vector<std::string>& arguments, const std::string& version,
               ReportPlatform machine);

}  // namespace netzwach::report
