#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netzwach::platform {

/// Drive letters on a machine that has none: drive X: is the directory that the environment
/// variable NETZWACH_DRIVE_X names (a USB stick's mount point, say). A drive without such a
/// variable, or with an empty one, does not exist.
class DriveMap {
 public:
  DriveMap() = default;
  /// Reads the map from NAME=value entries.
  explicit DriveMap(const std::vector<std::string>& environment);

  /// The directory of drive `letter` (either case), if the drive exists.
  std::optional<std::string> directory(char letter) const;

 private:
  std::array<std::string, 26> directories_{};
};

/// The letter of the "X:" that a DOS-style name begins with, if it begins with one.
std::optional<char> drive_letter_of(std::string_view name);

}  // namespace netzwach::platform
