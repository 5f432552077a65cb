#pragma once

#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/posix/terminal/terminal_input.h"
#include "platform/posix/terminal/terminal_modes.h"
#include "platform/posix/terminal/terminal_video.h"
#include "platform/posix/terminal/wake_timer.h"

namespace netzwach::posix {

/// The terminal as the keyboard, and the wait for it.
///
/// Waiting: one poll on the keyboard, the signal pipe and a timer on the real-time clock
/// armed for the deadline, which also wakes when the clock is set. Screen output is written
/// before every wait, as the display would show it.
class TerminalKeyboard final : public platform::Keyboard {
 public:
  TerminalKeyboard(TerminalInput& input, TerminalModes& modes, TerminalVideo& video)
      : input_(input), modes_(modes), video_(video) {}

  void start(platform::KeySink& sink) override;
  void stop() override;
  void suspend() override;
  void resume() override;
  void collect() override;
  platform::Wake wait(std::optional<platform::Instant> deadline) override;
  platform::Key wait_for_key() override;
  void discard_typed_keys() override;

 private:
  void deliver(const std::vector<platform::Key>& keys);
  /// Hands the keys kept while a cursor report was awaited to the sink; whether there were any.
  bool deliver_kept();

  TerminalInput& input_;
  TerminalModes& modes_;
  TerminalVideo& video_;
  WakeTimer timer_;
  TerminalModes::Mode mode_before_run_ = TerminalModes::Mode::Saved;
  platform::KeySink* sink_ = nullptr;
  bool finish_seen_ = false;  // a request to end came while keys were dropped
};

}  // namespace netzwach::posix
