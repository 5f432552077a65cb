#pragma once

#include "log/log_run.h"

namespace netzwach {

/// The copy of the protocol file to drive A:, then the minute loop for the rest of the run:
/// at every change of the minute stamp the temp file is copied over the backup file, rewritten
/// with the new stamp, and the stamp is shown. Never returns.
[[noreturn]] void run_floppy_copy_and_heartbeat(LogServices& log, LogState& state);

}  // namespace netzwach
