#pragma once

#include <gtest/gtest.h>

#include "local_zone.h"

namespace netzwach::report::testing {

/// Runs a test in the time zone of Berlin, with its changes of daylight saving time.
class BerlinTime : public ::testing::Test {
 protected:
  netzwach::testing::LocalZone zone_{"Europe/Berlin"};
};

}  // namespace netzwach::report::testing
