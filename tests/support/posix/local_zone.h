#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace netzwach::testing {

/// The process's local time zone is `zone` (a name of the zone database) while the object
/// lives; the one before comes back after.
class LocalZone {
 public:
  explicit LocalZone(const std::string& zone) {
    const char* old = std::getenv("TZ");
    had_zone_ = old != nullptr;
    old_zone_ = had_zone_ ? old : "";
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~LocalZone() {
    if (had_zone_) {
      setenv("TZ", old_zone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  bool had_zone_ = false;
  std::string old_zone_;
};

}  // namespace netzwach::testing
