#pragma once

#include "log/log_run.h"

namespace netzwach {

/// The program's own logic, once per start: the screen cleared, the banner, this start's
/// records, the floppy copy and the minute loop, which never returns. Ends only through the
/// stops.
[[noreturn]] void run_main_sequence(LogServices& log, LogState& state);

}  // namespace netzwach
