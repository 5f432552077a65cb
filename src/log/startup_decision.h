#pragma once

#include "log/log_run.h"

namespace netzwach {

/// Tells a first start from a restart by the protocol file's length alone. A first start
/// explains itself on the screen and lays down the protocol and temp files; a restart runs
/// the switch-off recovery. Returns with both channels closed.
void run_startup_decision(LogServices& log, LogState& state);

}  // namespace netzwach
