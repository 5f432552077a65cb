#pragma once

#include <string>
#include <vector>

#include "platform/system.h"

namespace netzwach::win32 {

/// What Windows tells the program. The DOS version, stack, floating-point and memory checks
/// have no counterpart and always pass, as on Linux.
class Win32System final : public platform::System {
 public:
  /// `environment`: the NAME=value entries the program was started with, in order.
  explicit Win32System(std::vector<std::string> environment);

  uint16_t dos_version() override;
  bool stack_fits() override { return true; }
  bool floating_point_ready() override { return true; }
  bool memory_sufficient() override { return true; }
  platform::MemoryOutcome release_memory() override { return platform::MemoryOutcome::Done; }
  platform::MemoryOutcome reclaim_memory() override { return platform::MemoryOutcome::Done; }
  std::vector<std::string> environment() override { return environment_; }
  std::string own_directory() override;
  /// The installer puts the helpers beside the program: the same directory.
  std::string helper_directory() override;
  void pause(uint32_t milliseconds) override;

 private:
  std::vector<std::string> environment_;
};

/// The environment of this process as NAME=value entries, in order (the hidden entries of
/// the drives' current directories, "=C:=...", included, so that a child gets them too).
/// Windows' names are case-insensitive and spelled as it likes ("ComSpec"); here they are in
/// upper case, as DOS kept them, so that COMSPEC is found by its name.
std::vector<std::string> process_environment();

/// `entry` (NAME=value) with its name in upper case.
std::string with_upper_case_name(std::string entry);

/// The full path of this process's executable.
std::string own_executable();

}  // namespace netzwach::win32
