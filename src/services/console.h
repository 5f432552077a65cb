#pragma once

#include <optional>

#include "platform/platform.h"
#include "services/error_stop.h"
#include "services/keyboard_watch.h"
#include "services/screen.h"
#include "services/step_check.h"

namespace netzwach {

/// The console of one run: the screen, the keyboard watch, the step check and the stop.
class Console {
 public:
  explicit Console(platform::Platform& platform);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// The channels' close-all becomes the stop's closing step.
  void hand_closing_step(ClosingStep& closing);

  void clear_screen() { screen_.clear(); }
  void write_line(const Text& text) { screen_.write_line(text); }
  void step(Site site) { step_check_.check(site); }
  /// Waits, at no cost, until `deadline` or until a key, a signal or a set clock comes.
  void idle_until(platform::Instant deadline);

  Screen& screen() { return screen_; }
  StepCheck& step_check() { return step_check_; }
  ErrorStop& error_stop() { return error_stop_; }

 private:
  platform::Platform& platform_;
  Screen screen_;
  KeyboardWatch watch_;
  StepCheck step_check_;
  ErrorStop error_stop_;
};

}  // namespace netzwach
