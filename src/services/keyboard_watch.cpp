#include "services/keyboard_watch.h"

namespace netzwach {

void KeyboardWatch::request(std::atomic<uint8_t>& flag) noexcept {
  flag.store(1, std::memory_order_relaxed);
  // Pending last, so that whoever sees it also sees the request behind it.
  requests_.pending.store(1, std::memory_order_release);
}

void KeyboardWatch::on_key(platform::Key key) noexcept {
  const bool held = requests_.held.load(std::memory_order_relaxed) != 0;
  switch (key) {
    case platform::Key::Echo:
      request(requests_.echo_toggle);
      break;
    case platform::Key::Hold:
      if (!held) {
        request(requests_.hold_toggle);
      }
      break;
    case platform::Key::Break:
      request(held ? requests_.hold_toggle : requests_.break_request);
      break;
    case platform::Key::Other:
      if (held) {
        request(requests_.hold_toggle);
      }
      break;
    case platform::Key::Finish:
      request(requests_.finish_request);
      break;
  }
}

}  // namespace netzwach
