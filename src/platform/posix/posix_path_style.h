#pragma once

#include "platform/path_style.h"

namespace netzwach::posix {

/// Paths on Linux: one tree from "/", parts joined with '/', no drive letters (a DOS drive is
/// the directory the drive map gives it), backslashes of a DOS name turned into slashes.
class PosixPathStyle final : public platform::PathStyle {
 public:
  std::optional<std::string> from_dos_name(std::string_view name,
                                           const platform::DriveMap& drives) const override;
  std::string join(std::string_view directory, std::string_view name) const override;
  std::string directory_of(std::string_view path) const override;
  std::string last_part_of(std::string_view path) const override;
  bool is_absolute(std::string_view path) const override;
  std::string normalised(std::string_view path) const override;
  bool is_separator(char c) const override;
  std::string program_file(std::string_view name) const override;
};

}  // namespace netzwach::posix
