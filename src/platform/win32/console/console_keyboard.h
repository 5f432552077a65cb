#pragma once

#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/win32/console/wait_timer.h"

namespace netzwach::win32 {

/// The console's input as the keyboard. Records are read in one place: key events become
/// keys (console_keys.h), a size event is left to the display's next measure, focus, mouse
/// and menu events are dropped. Ctrl+C also comes as a record, as processed input is off;
/// Ctrl+Break and the close, log-off and shutdown events come through the ctrl route.
///
/// Waiting: one WaitForMultipleObjects on the route's event, the console input and a timer
/// with the absolute deadline (which also fires when the clock is set forward past it); its
/// relative timeout, to the deadline as the clock sees it at the start and at most
/// `clock_check` milliseconds, notices a clock set back, which the absolute timer would wait
/// out.
class ConsoleKeyboard final : public platform::Keyboard {
 public:
  /// `input`: the console input handle (CONIN$), or null when there is none; `clock` tells
  /// whether a deadline has passed.
  ConsoleKeyboard(void* input, platform::Clock& clock, uint32_t clock_check = kClockCheck);
  ~ConsoleKeyboard() override;
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;

  void start(platform::KeySink& sink) override;
  void stop() override;
  void suspend() override;
  void resume() override;
  void collect() override;
  platform::Wake wait(std::optional<platform::Instant> deadline) override;
  platform::Key wait_for_key() override;
  void discard_typed_keys() override;

  static constexpr uint32_t kClockCheck = 60'000;

 private:
  enum class Mode { Saved, Raw };
  void enter(Mode mode);
  /// Reads the records that are there, without waiting, and turns them into keys.
  std::vector<platform::Key> read_keys();
  void deliver(const std::vector<platform::Key>& keys);

  void* input_;
  platform::Clock& clock_;
  uint32_t clock_check_;
  WaitTimer timer_;
  unsigned long saved_mode_ = 0;
  bool mode_known_ = false;
  Mode mode_ = Mode::Saved;
  platform::KeySink* sink_ = nullptr;
  bool finish_seen_ = false;  // a request to end came while keys were dropped
};

}  // namespace netzwach::win32
