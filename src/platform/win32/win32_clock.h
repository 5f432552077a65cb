#pragma once

#include "platform/clock.h"

namespace netzwach::win32 {

/// The Windows clock in local time: the date and the time of day are two requests of their own,
/// as on DOS; a past instant is turned into local time by the rules of its own year.
class Win32Clock final : public platform::Clock {
 public:
  platform::Date date() override;
  platform::TimeOfDay time() override;
  platform::Instant now() override;
  platform::LocalMoment local(platform::Instant at) override;
};

}  // namespace netzwach::win32
