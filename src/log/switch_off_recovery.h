#pragma once

#include "log/log_run.h"

namespace netzwach {

/// At a restart: reads back the last minute the previous run left in the temp file (or, when
/// that is empty, in the backup file) and appends the restart record, or the error record
/// when neither has content. Entered with the protocol channel open on the protocol file;
/// returns with both channels closed. Shows nothing on the screen.
void run_switch_off_recovery(LogServices& log, LogState& state);

}  // namespace netzwach
