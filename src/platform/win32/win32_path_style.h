#pragma once

#include "platform/path_style.h"

namespace netzwach::win32 {

/// Names as Windows writes them: DOS names keep their backslashes and drive letters, as
/// Windows still reads them; NETZWACH_DRIVE_X, where it is set, still puts drive X: elsewhere.
/// Both '\' and '/' separate, a path is joined with '\'.
class Win32PathStyle : public platform::PathStyle {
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

 protected:
  /// Whether the machine has drive `letter`; an empty drive A: has one.
  virtual bool drive_exists(char letter) const;
};

}  // namespace netzwach::win32
