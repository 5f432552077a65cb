#include "services/step_check.h"

#include <optional>

namespace netzwach {
namespace {

bool take(std::atomic<uint8_t>& flag) {
  return flag.exchange(0, std::memory_order_acq_rel) != 0;
}

}  // namespace

StepCheck::StepCheck(platform::Keyboard& keyboard, Screen& screen, KeyboardWatch& watch)
    : keyboard_(keyboard), screen_(screen), watch_(watch), requests_(watch.requests()) {}

void StepCheck::install_watch() {
  watch_installed_ = true;
  keyboard_.start(watch_);
}

void StepCheck::take_pending() {
  // Pending is cleared before the requests are read, so a key that comes meanwhile sets it
  // again and is seen on the next round.
  while (take(requests_.pending)) {
    if (take(requests_.echo_toggle)) {
      screen_.toggle_printer_echo();
    }
    if (take(requests_.hold_toggle)) {
      requests_.held.store(held() ? 0 : 1, std::memory_order_relaxed);
    }
    if (take(requests_.break_request)) {
      break_pending_ = true;
      requests_.held.store(0, std::memory_order_relaxed);
    }
    if (take(requests_.finish_request)) {
      finish_pending_ = true;
      requests_.held.store(0, std::memory_order_relaxed);
    }
  }
}

void StepCheck::take_requests() {
  take_pending();
  while (held()) {
    // Nothing runs while held: wait for the key or signal that ends the hold.
    keyboard_.wait(std::nullopt);
    take_pending();
  }
  if (break_pending_) {
    break_pending_ = false;
    throw BreakTaken{};
  }
  if (finish_pending_ && (closing_ == nullptr || !closing_->any_open())) {
    throw FinishTaken{};
  }
}

void StepCheck::drop_requests() {
  for (auto* flag : {&requests_.pending, &requests_.break_request, &requests_.hold_toggle,
                     &requests_.echo_toggle}) {
    flag->store(0, std::memory_order_relaxed);
  }
}

}  // namespace netzwach
