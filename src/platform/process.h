#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace netzwach::platform {

/// Outcome of starting a program and waiting for it.
enum class RunOutcome : uint8_t {
  Succeeded,   ///< the program was started and has ended with exit code 0
  Ended,       ///< the program was started and has ended otherwise (exit code, signal)
  NoMemory,    ///< it could not be started for lack of memory or processes
  NotStarted,  ///< it could not be started for any other reason
};

/// Starting another program on the same terminal.
class Process {
 public:
  virtual ~Process() = default;
  /// Starts `path` with `arguments` (without the program name) and `environment` (entries
  /// NAME=value, in order), and waits until it has ended.
  virtual RunOutcome run(const std::string& path, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) = 0;
};

}  // namespace netzwach::platform
