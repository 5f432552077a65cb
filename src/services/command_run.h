#pragma once

#include "platform/platform.h"
#include "services/screen.h"
#include "services/text.h"

namespace netzwach {

/// Hands a command line to the command interpreter and waits until it has ended. Only an
/// interpreter that cannot be started is a failure; what the command itself does is never
/// asked.
class CommandRunner {
 public:
  /// The longest command line an interpreter can be given.
  static constexpr std::size_t kMaxLineLength = 124;

  CommandRunner(platform::Platform& platform, Screen& screen);

  /// Runs `line` through the interpreter; raises 5 for a line that is too long or an
  /// interpreter that cannot be started, 7 for lack of memory.
  void run(const Text& line);

 private:
  platform::Platform& platform_;
  Screen& screen_;
};

}  // namespace netzwach
