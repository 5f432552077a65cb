#pragma once

#include <string>
#include <vector>

#include "platform/system.h"

namespace netzwach::posix {

/// What the operating system tells the program. The DOS version, stack, floating-point and
/// memory checks have no counterpart on Linux and always pass.
class PosixSystem final : public platform::System {
 public:
  /// `environment`: the NAME=value entries the program was started with, in order.
  explicit PosixSystem(std::vector<std::string> environment);

  uint16_t dos_version() override;
  bool stack_fits() override { return true; }
  bool floating_point_ready() override { return true; }
  bool memory_sufficient() override { return true; }
  platform::MemoryOutcome release_memory() override { return platform::MemoryOutcome::Done; }
  platform::MemoryOutcome reclaim_memory() override { return platform::MemoryOutcome::Done; }
  std::vector<std::string> environment() override { return environment_; }
  std::string own_directory() override;
  std::string helper_directory() override;
  void pause(uint32_t milliseconds) override;

 private:
  std::vector<std::string> environment_;
};

}  // namespace netzwach::posix
