#pragma once

#include "platform/process.h"

namespace netzwach::posix {

/// Starts a program with posix_spawn on the same terminal and waits for it. The child gets
/// the default actions of the signals the program routes or ignores, and an empty mask, so
/// that it can be interrupted as usual. When standard output is a terminal, the child's
/// standard error is that terminal as well.
class PosixProcess final : public platform::Process {
 public:
  platform::RunOutcome run(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) override;
};

}  // namespace netzwach::posix
