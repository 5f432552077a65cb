#include "services/clock_text.h"

#include <string>

#include "format/protocol_stamp.h"

namespace netzwach {
namespace {

using platform::Instant;

using platform::kInstantsPerSecond;
constexpr Instant kInstantsPerMinute = 60 * kInstantsPerSecond;
// The stamp rounds to the nearest second, so its minute turns half a second early.
constexpr Instant kRoundingLead = kInstantsPerSecond / 2;

using protocol::append_two_digits;

Instant floor_to_second(Instant at) {
  Instant q = at / kInstantsPerSecond;
  if (at % kInstantsPerSecond < 0) {
    --q;
  }
  return q * kInstantsPerSecond;
}

// The start of the local minute that holds `at`. The offset from UTC may have seconds of its
// own (old dates in many zones), so the local minute need not start at a full UTC minute.
Instant start_of_local_minute(platform::Clock& clock, Instant at) {
  const Instant second = floor_to_second(at);
  return second - clock.local(second).time.second * kInstantsPerSecond;
}

}  // namespace

Text date_text(platform::Clock& clock) {
  const platform::Date date = clock.date();
  std::string out;
  out.reserve(10);
  protocol::append_stamp_date(out, date.month, date.day, date.year);
  return Text(out);
}

Text time_text(platform::Clock& clock) {
  const platform::TimeOfDay time = clock.time();
  unsigned hour = time.hour;
  unsigned minute = time.minute;
  unsigned second = time.second;
  if (time.hundredths >= 50) {
    ++second;
  }
  if (second == 60) {
    second = 0;
    ++minute;
  }
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  std::string out;
  out.reserve(8);
  protocol::append_stamp_time(out, hour, minute);
  out.push_back(':');
  append_two_digits(out, second);
  return Text(out);
}

Text minute_stamp(platform::Clock& clock) {
  const Text date_and_blank = join(date_text(clock), Text(" "));
  return join(date_and_blank, time_text(clock)).first(16);
}

Instant next_stamp_change(platform::Clock& clock, Instant now) {
  // The candidate moments: second 59.50 of this minute or the next, and the full minute
  // after it, where the date request or the local offset can change the stamp.
  Instant turn = start_of_local_minute(clock, now) + kInstantsPerMinute - kRoundingLead;
  if (turn <= now) {
    turn += kInstantsPerMinute;
  }
  const Instant full_minute_before = turn - kInstantsPerMinute + kRoundingLead;
  if (full_minute_before > now) {
    const platform::LocalMoment before = clock.local(full_minute_before - 1);
    const platform::LocalMoment at = clock.local(full_minute_before);
    if (before.date != at.date || before.utc_offset_seconds != at.utc_offset_seconds) {
      return full_minute_before;
    }
  }
  return turn;
}

}  // namespace netzwach
