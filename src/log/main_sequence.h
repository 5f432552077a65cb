#pragma once

#include "platform/platform.h"
#include "services/console.h"

namespace netzwach {

/// The program's own logic, once per start: the screen cleared, the banner, and then the
/// minute loop, which never returns. Ends only through the stops.
[[noreturn]] void run_main_sequence(platform::Platform& platform, Console& console);

}  // namespace netzwach
