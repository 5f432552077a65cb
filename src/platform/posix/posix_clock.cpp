#include "platform/posix/posix_clock.h"

#include <time.h>

namespace netzwach::posix {
namespace {

using platform::kInstantsPerSecond;
constexpr long kNanosPerInstant = 1'000'000'000 / kInstantsPerSecond;
constexpr platform::Instant kInstantsPerHundredth = kInstantsPerSecond / 100;

platform::Instant floor_div(platform::Instant value, platform::Instant by) {
  platform::Instant quotient = value / by;
  if (value % by < 0) {
    --quotient;
  }
  return quotient;
}

}  // namespace

platform::Date PosixClock::date() {
  return local(now()).date;
}

platform::TimeOfDay PosixClock::time() {
  return local(now()).time;
}

platform::Instant realtime_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<platform::Instant>(now.tv_sec) * kInstantsPerSecond +
         now.tv_nsec / kNanosPerInstant;
}

platform::Instant PosixClock::now() {
  return realtime_now();
}

platform::LocalMoment PosixClock::local(platform::Instant at) {
  const platform::Instant seconds = floor_div(at, kInstantsPerSecond);
  const platform::Instant fraction = at - seconds * kInstantsPerSecond;
  const auto whole = static_cast<time_t>(seconds);
  tm fields{};
  localtime_r(&whole, &fields);
  platform::LocalMoment moment;
  moment.date.year = static_cast<uint16_t>(fields.tm_year + 1900);
  moment.date.month = static_cast<uint8_t>(fields.tm_mon + 1);
  moment.date.day = static_cast<uint8_t>(fields.tm_mday);
  moment.time.hour = static_cast<uint8_t>(fields.tm_hour);
  moment.time.minute = static_cast<uint8_t>(fields.tm_min);
  // A leap second reads as second 59, as the clock texts know no second 60.
  moment.time.second = static_cast<uint8_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
  moment.time.hundredths = static_cast<uint8_t>(fraction / kInstantsPerHundredth);
  moment.utc_offset_seconds = static_cast<int32_t>(fields.tm_gmtoff);
  return moment;
}

}  // namespace netzwach::posix
