/*
 * Wraps a timerfd so that one descriptor tells of both a deadline and a change of the clock. After
 * arm() the caller polls fd(), and clock_was_set() then reads it to tell the two apart.
 */
#include "platform/posix/terminal/wake_timer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {
namespace {

using platform::kInstantsPerSecond;
constexpr long kNanosPerInstant = 1'000'000'000 / kInstantsPerSecond;

}  // namespace

WakeTimer::WakeTimer() : fd_(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK)) {}

WakeTimer::~WakeTimer() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool WakeTimer::arm(platform::Instant deadline) {
  if (fd_ < 0) {
    return false;
  }
  // Division truncates toward zero, but tv_nsec may not be negative: a deadline of -1 becomes
  // second -1 with fraction kInstantsPerSecond - 1.
  platform::Instant seconds = deadline / kInstantsPerSecond;
  platform::Instant fraction = deadline % kInstantsPerSecond;
  if (fraction < 0) {
    fraction += kInstantsPerSecond;
    --seconds;
  }
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(seconds);
  when.it_value.tv_nsec = static_cast<long>(fraction) * kNanosPerInstant;
  if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec == 0) {
    when.it_value.tv_nsec = 1;  // all zero would disarm it
  }
  return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

bool WakeTimer::clock_was_set() {
  uint64_t expirations = 0;
  // A read fails with ECANCELED after the clock was set; a reached deadline reads normally and
  // gives false.
  return retry_on_eintr([&] { return read(fd_, &expirations, sizeof expirations); }) < 0 &&
         errno == ECANCELED;
}

}  // namespace netzwach::posix
