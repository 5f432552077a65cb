#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace netzwach::platform {

/// Outcome of resizing the program's memory block around a command run.
enum class MemoryOutcome : uint8_t {
  Done,
  Shrunk,          ///< only a smaller block could be had; the program goes on with it
  TooLittle,       ///< not even the smallest block could be set
  ChainDestroyed,  ///< the memory chain was found damaged
  OtherFailure,
};

/// Queries and services of the operating system that the start-up checks and runs need.
class System {
 public:
  virtual ~System() = default;
  /// Operating system version as major * 256 + minor in the DOS numbering.
  virtual uint16_t dos_version() = 0;
  /// Whether the stack can be placed where the program needs it.
  virtual bool stack_fits() = 0;
  /// Whether the floating-point support could be started.
  virtual bool floating_point_ready() = 0;
  /// Whether the memory given to the program leaves room for text memory.
  virtual bool memory_sufficient() = 0;
  /// Gives back the memory the program does not use, before a command run.
  virtual MemoryOutcome release_memory() = 0;
  /// Takes back the memory given back, after a command run.
  virtual MemoryOutcome reclaim_memory() = 0;
  /// The environment the program was started with, in order, as NAME=value entries.
  virtual std::vector<std::string> environment() = 0;
  /// The directory that holds the program's own executable.
  virtual std::string own_directory() = 0;
  /// The directory where an installed program keeps the helper programs it runs.
  virtual std::string helper_directory() = 0;
  /// Sleeps for `milliseconds`.
  virtual void pause(uint32_t milliseconds) = 0;
};

}  // namespace netzwach::platform
