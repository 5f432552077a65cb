#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "services/screen.h"
#include "services/text.h"

namespace netzwach {

/// Where a command line sends the interpreter's standard output, as its caller wrote it.
enum class OutputTo : uint8_t {
  Screen,      ///< the interpreter may write to the screen
  NullDevice,  ///< the line sends the output away (">nul"): only a failure is shown
};

/// Hands a command line to the command interpreter and waits until it has ended. Only an
/// interpreter that cannot be started is a failure; what the command itself does is never
/// asked.
class CommandRunner {
 public:
  /// The longest command line an interpreter can be given.
  static constexpr std::size_t kMaxLineLength = 124;

  CommandRunner(platform::Platform& platform, Screen& screen);

  /// Runs `line`, whose output goes where `output` says, through the interpreter; raises 5
  /// for a line that is too long or an interpreter that cannot be started, 7 for lack of
  /// memory.
  void run(const Text& line, OutputTo output);

 private:
  platform::Platform& platform_;
  Screen& screen_;
};

}  // namespace netzwach
