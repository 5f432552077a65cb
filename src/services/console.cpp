#include "services/console.h"

namespace netzwach {

Console::Console(platform::Platform& platform)
    : platform_(platform),
      screen_(platform.video, platform.std_handles, platform.printer),
      step_check_(platform.keyboard, screen_, watch_),
      error_stop_(platform, screen_, step_check_) {}

void Console::hand_closing_step(ClosingStep& closing) {
  step_check_.set_closing_step(&closing);
  error_stop_.set_closing_step(&closing);
}

void Console::idle_until(platform::Instant deadline) {
  platform_.keyboard.wait(deadline);
}

}  // namespace netzwach
