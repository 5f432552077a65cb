#pragma once

#include "log/log_run.h"

namespace netzwach {

/// The copy of the protocol file to drive A:, then the minute loop for the rest of the run:
/// at every change of the minute stamp the temp file is copied over the backup file, rewritten
/// with the new stamp, and the stamp is shown. Never returns.
[[noreturn]] void run_floppy_copy_and_heartbeat(LogServices& log, LogState& state);

/// The longest the loop sleeps between two passes. The kernel wakes it at once when the clock
/// is set; this bounds how late it notices a change of the clock that is not reported as a
/// set (a clock interposed on the program, as in the end-to-end tests).
inline constexpr platform::Instant kLongestIdleWait = 30'000'000'000;

}  // namespace netzwach
