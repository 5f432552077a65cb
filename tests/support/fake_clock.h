#pragma once

#include <deque>

#include "platform/clock.h"

namespace netzwach::testing {

/// A clock that a test sets and steps. Local time is UTC plus a fixed offset, which may
/// change at one chosen instant (a daylight-saving switch). Readings can be scripted: each
/// request (date, time or now) then takes the next scripted instant.
class FakeClock final : public platform::Clock {
 public:
  static constexpr platform::Instant kSecond = platform::kInstantsPerSecond;

  /// Sets the clock to a local date and time (with `hundredths`).
  void set(platform::Date date, platform::TimeOfDay time);
  void set_instant(platform::Instant at) { now_ = at; }
  void advance(platform::Instant by) { now_ += by; }
  /// The next requests read these instants, one each, before the set time applies again.
  void script(std::initializer_list<platform::Instant> readings);
  /// From `at` on, local time is UTC plus `offset_seconds` instead of the base offset.
  void switch_offset_at(platform::Instant at, int32_t offset_seconds);
  void set_offset(int32_t offset_seconds) { base_offset_ = offset_seconds; }

  /// The instant of a local date and time under the base offset.
  platform::Instant instant_of(platform::Date date, platform::TimeOfDay time) const;

  platform::Date date() override { return local(reading()).date; }
  platform::TimeOfDay time() override { return local(reading()).time; }
  platform::Instant now() override { return reading(); }
  platform::LocalMoment local(platform::Instant at) override;

  int requests() const { return requests_; }

 private:
  platform::Instant reading();

  platform::Instant now_ = 0;
  std::deque<platform::Instant> scripted_;
  int32_t base_offset_ = 0;
  platform::Instant switch_at_ = INT64_MAX;
  int32_t switched_offset_ = 0;
  int requests_ = 0;
};

}  // namespace netzwach::testing
