#pragma once

#include <atomic>
#include <cstdint>

#include "platform/keyboard.h"

namespace netzwach {

/// One-byte requests that the keyboard watch sets and the step check takes. Lock-free, so
/// that a signal handler may set them.
struct KeyRequests {
  std::atomic<uint8_t> pending{0};
  std::atomic<uint8_t> break_request{0};
  std::atomic<uint8_t> hold_toggle{0};
  std::atomic<uint8_t> echo_toggle{0};
  std::atomic<uint8_t> finish_request{0};
  /// Set while the program is held; the watch reads it to tell what a key means.
  std::atomic<uint8_t> held{0};
};
static_assert(std::atomic<uint8_t>::is_always_lock_free);

/// Turns keys into requests:
///
///   key        while running              while held
///   Echo       echo toggle                echo toggle
///   Hold       hold toggle (hold begins)  nothing
///   Break      break                      hold toggle (hold ends), no break
///   Other      nothing                    hold toggle (hold ends)
///   Finish     finish                     finish
///
/// A hold that a key asked for counts as begun for the keys after it, before the step check
/// has taken it.
class KeyboardWatch final : public platform::KeySink {
 public:
  void on_key(platform::Key key) noexcept override;

  KeyRequests& requests() { return requests_; }

 private:
  void request(std::atomic<uint8_t>& flag) noexcept;
  /// Asks for the hold to begin or end, or takes back such a request not yet taken.
  void toggle_hold() noexcept;
  KeyRequests requests_;
};

}  // namespace netzwach
