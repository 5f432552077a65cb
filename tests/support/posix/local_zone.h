#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace netzwach::testing {

/// The process's local time zone is `zone` (a TZ value: a name of the zone database or a rule)
/// while the object lives; the one before comes back after.
class LocalZone {
 public:
  explicit LocalZone(const std::string& zone) {
    if (const char* now = std::getenv("TZ")) {
      previous_ = now;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~LocalZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace netzwach::testing
