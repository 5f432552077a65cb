#include "services/keyboard_watch.h"

namespace netzwach {

void KeyboardWatch::request(std::atomic<uint8_t>& flag) noexcept {
  flag.store(1, std::memory_order_relaxed);
  // Pending last, so that whoever sees it also sees the request behind it.
  requests_.pending.store(1, std::memory_order_release);
}

void KeyboardWatch::toggle_hold() noexcept {
  requests_.hold_toggle.fetch_xor(1, std::memory_order_relaxed);
  requests_.pending.store(1, std::memory_order_release);
}

void KeyboardWatch::on_key(platform::Key key) noexcept {
  // A hold asked for but not yet taken counts as begun: the key typed after Ctrl+S ends its
  // hold however soon it comes, even before the step check has taken the hold.
  const bool held = (requests_.held.load(std::memory_order_relaxed) != 0) !=
                    (requests_.hold_toggle.load(std::memory_order_relaxed) != 0);
  switch (key) {
    case platform::Key::Echo:
      request(requests_.echo_toggle);
      break;
    case platform::Key::Hold:
      if (!held) {
        toggle_hold();
      }
      break;
    case platform::Key::Break:
      if (held) {
        toggle_hold();
      } else {
        request(requests_.break_request);
      }
      break;
    case platform::Key::Other:
      if (held) {
        toggle_hold();
      }
      break;
    case platform::Key::Finish:
      request(requests_.finish_request);
      break;
  }
}

}  // namespace netzwach
