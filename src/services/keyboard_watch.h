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
class KeyboardWatch final : public platform::KeySink {
 public:
  void on_key(platform::Key key) noexcept override;

  KeyRequests& requests() { return requests_; }

 private:
  void request(std::atomic<uint8_t>& flag) noexcept;
  KeyRequests requests_;
};

}  // namespace netzwach
