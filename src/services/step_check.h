#pragma once

#include "platform/keyboard.h"
#include "services/closing_step.h"
#include "services/code_location.h"
#include "services/keyboard_watch.h"
#include "services/screen.h"

namespace netzwach {

/// Thrown by the step check when it takes a break: the break stop follows.
struct BreakTaken {};
/// Thrown by the step check when the program is asked from outside to end (SIGTERM, SIGHUP)
/// and no channel is open: the program ends quietly with every file whole.
struct FinishTaken {};

/// Called before every step of the main sequence: takes the keyboard requests, holds the
/// program while a hold lasts, and stops it on a break. Remembers the step's call site for
/// the error report.
class StepCheck {
 public:
  StepCheck(platform::Keyboard& keyboard, Screen& screen, KeyboardWatch& watch);

  void set_closing_step(const ClosingStep* closing) { closing_ = closing; }

  /// The check before the step numbered `site`. Installs the keyboard watch the first time;
  /// takes the keys that came since the last step without waiting for any.
  void check(Site site) {
    site_ = site;
    if (!watch_installed_) {
      install_watch();
    }
    keyboard_.collect();
    if (requests_.pending.load(std::memory_order_acquire) != 0 || finish_pending_) {
      take_requests();
    }
  }

  /// The call site of the latest step.
  CodeLocation location() const { return {kModuleSegment, site_}; }
  bool held() const { return requests_.held.load(std::memory_order_relaxed) != 0; }
  /// Drops every request not yet taken.
  void drop_requests();

 private:
  void install_watch();
  void take_requests();
  void take_pending();

  platform::Keyboard& keyboard_;
  Screen& screen_;
  KeyboardWatch& watch_;
  KeyRequests& requests_;
  const ClosingStep* closing_ = nullptr;
  Site site_ = 0;
  bool watch_installed_ = false;
  bool break_pending_ = false;
  bool finish_pending_ = false;
};

}  // namespace netzwach
