#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace netzwach::testing {

/// Wine takes the local time zone from TZ when it starts and keeps it for the whole run, so a
/// test program that needs a zone is started in it (its CTest entry sets TZ). A run started in
/// another zone fails the test instead of checking it in the wrong one.
class LocalZone {
 public:
  explicit LocalZone(const std::string& zone) {
    const char* started_in = std::getenv("TZ");
    if (started_in == nullptr || zone != started_in) {
      ADD_FAILURE() << "this test needs a run started with TZ=" << zone;
    }
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;
};

}  // namespace netzwach::testing
