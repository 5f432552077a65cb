#pragma once

#include <optional>

#include "platform/platform.h"
#include "services/screen.h"

namespace netzwach {

/// The checks made before the first step, in their order, with the console's start-up
/// between them. Returns an exit code when the program must end at once (0 without a word
/// for a far too old system, 255 after a low-level failure); raises the error stop for the
/// failures that have a message of their own; returns nothing when the program may run.
std::optional<int> run_startup_checks(platform::Platform& platform, Screen& screen);

}  // namespace netzwach
