// Builds the clock texts for any date and time the clock may give and checks their form:
// MM-DD-YYYY, HH:MM:SS rounded to the nearest second (24:00:00 in a day's last half second),
// and the stamp as the date, a blank and the first five characters of the time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "services/clock_text.h"

namespace {

using netzwach::platform::Date;
using netzwach::platform::Instant;
using netzwach::platform::LocalMoment;
using netzwach::platform::TimeOfDay;

// Answers every request with the one date and time drawn from the input.
class FixedClock final : public netzwach::platform::Clock {
 public:
  FixedClock(Date date, TimeOfDay time) : date_(date), time_(time) {}
  Date date() override { return date_; }
  TimeOfDay time() override { return time_; }
  Instant now() override { return 0; }
  LocalMoment local(Instant) override { return {date_, time_, 0}; }

 private:
  Date date_;
  TimeOfDay time_;
};

void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

std::string two_digits(unsigned value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

unsigned take(const uint8_t*& data, size_t& size, unsigned range) {
  unsigned value = 0;
  for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) {
    value = value << 8 | *data;
  }
  return value % range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Date date{static_cast<uint16_t>(take(data, size, 10000)),
                  static_cast<uint8_t>(1 + take(data, size, 12)),
                  static_cast<uint8_t>(1 + take(data, size, 31))};
  const TimeOfDay time{
      static_cast<uint8_t>(take(data, size, 24)), static_cast<uint8_t>(take(data, size, 60)),
      static_cast<uint8_t>(take(data, size, 60)), static_cast<uint8_t>(take(data, size, 100))};
  FixedClock clock(date, time);

  const std::string date_text(netzwach::date_text(clock).bytes());
  require(date_text == two_digits(date.month) + "-" + two_digits(date.day) + "-" +
                           two_digits(date.year / 100u) + two_digits(date.year % 100u));

  unsigned seconds =
      time.hour * 3600u + time.minute * 60u + time.second + (time.hundredths >= 50 ? 1u : 0u);
  const std::string time_text(netzwach::time_text(clock).bytes());
  require(time_text == two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
                           two_digits(seconds % 60));
  require(time_text.size() == 8 && (time_text <= "23:59:59" || time_text == "24:00:00"));

  const std::string stamp(netzwach::minute_stamp(clock).bytes());
  require(stamp == date_text + " " + time_text.substr(0, 5));
  return 0;
}
