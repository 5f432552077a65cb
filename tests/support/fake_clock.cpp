/*
 * Converts between instants and local calendar time for a clock that tests control. date(), time()
 * and now() each take one reading, from the script while it lasts and then from the set time; the
 * first two pass it through local(). instant_of goes the other way and uses the base offset alone,
 * even after a switch.
 */
#include "fake_clock.h"

namespace netzwach::testing {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end. January 1970 thus belongs to
  // year 1969, and 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Adding -3u wraps around in unsigned arithmetic and so subtracts 3: March becomes month 0,
  // January month 10.
  const unsigned doy = (153 * (m + (m > 2 ? -3u : 9u)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

platform::Date civil_from_days(int64_t z) {
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to land in the era below.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<uint16_t>(y + (m <= 2)), static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
}

}  // namespace

void FakeClock::set(platform::Date date, platform::TimeOfDay time) {
  now_ = instant_of(date, time);
}

void FakeClock::script(std::initializer_list<platform::Instant> readings) {
  // Appends, so a second script is read after what is left of the first.
  scripted_.insert(scripted_.end(), readings.begin(), readings.end());
}

void FakeClock::switch_offset_at(platform::Instant at, int32_t offset_seconds) {
  switch_at_ = at;
  switched_offset_ = offset_seconds;
}

platform::Instant FakeClock::instant_of(platform::Date date, platform::TimeOfDay time) const {
  const int64_t days = days_from_civil(date.year, date.month, date.day);
  const int64_t seconds = days * 86400 + int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 +
                          time.second - base_offset_;
  return seconds * kSecond + time.hundredths * (kSecond / 100);
}

platform::Instant FakeClock::reading() {
  // Scripted readings count as requests too, and they leave now_ untouched.
  ++requests_;
  if (!scripted_.empty()) {
    const platform::Instant next = scripted_.front();
    scripted_.pop_front();
    return next;
  }
  return now_;
}

platform::LocalMoment FakeClock::local(platform::Instant at) {
  // The switch instant itself already has the new offset.
  const int32_t offset = at >= switch_at_ ? switched_offset_ : base_offset_;
  int64_t seconds = at / kSecond;
  int64_t fraction = at % kSecond;
  // Rounds down for instants before 1970: with no offset, -1 must read as 23:59:59 on the day
  // before, not as second 0 with a negative fraction.
  if (fraction < 0) {
    fraction += kSecond;
    --seconds;
  }
  seconds += offset;
  int64_t days = seconds / 86400;
  int64_t in_day = seconds % 86400;
  // Needed again after the offset is added, since a negative offset can move an early instant into
  // the previous day.
  if (in_day < 0) {
    in_day += 86400;
    --days;
  }
  platform::LocalMoment moment;
  moment.date = civil_from_days(days);
  moment.time = {static_cast<uint8_t>(in_day / 3600), static_cast<uint8_t>(in_day / 60 % 60),
                 static_cast<uint8_t>(in_day % 60),
                 static_cast<uint8_t>(fraction / (kSecond / 100))};
  moment.utc_offset_seconds = offset;
  return moment;
}

}  // namespace netzwach::testing
