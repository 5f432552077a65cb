#pragma once

#include "platform/platform.h"

namespace netzwach {

/// One run of Netzwach on `platform`: the start-up checks, the main sequence and the stop
/// that ends it. Returns the exit code.
int run_program(platform::Platform& platform);

}  // namespace netzwach
