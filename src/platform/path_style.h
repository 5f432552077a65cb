#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_map.h"

namespace netzwach::platform {

/// How names are written on this machine: what a DOS-style name becomes here, and how a path
/// is put together and taken apart. Linux joins with '/' and knows no drive letters; Windows
/// keeps '\' and its drives.
class PathStyle {
 public:
  virtual ~PathStyle() = default;
  /// A DOS-style name as a path on this machine, a leading "X:" taken through `drives`
  /// (the drive's root and its current directory are both its directory). Nothing when the
  /// name's drive does not exist.
  virtual std::optional<std::string> from_dos_name(std::string_view name,
                                                   const DriveMap& drives) const = 0;
  /// `name` inside `directory`; `name` as it is when `directory` is empty.
  virtual std::string join(std::string_view directory, std::string_view name) const = 0;
  /// The directory part of `path`, empty when it has none (the current directory).
  virtual std::string directory_of(std::string_view path) const = 0;
  /// The last part of `path`: the name of the entry it names.
  virtual std::string last_part_of(std::string_view path) const = 0;
  /// Whether `path` names its place without the current directory.
  virtual bool is_absolute(std::string_view path) const = 0;
  /// `path` with its "." and ".." parts resolved, for telling two names of one place apart.
  virtual std::string normalised(std::string_view path) const = 0;
  /// Whether `c` separates the parts of a path here.
  virtual bool is_separator(char c) const = 0;
  /// The file name of the program called `name` here: `name` itself on Linux, with ".exe" on
  /// Windows.
  virtual std::string program_file(std::string_view name) const = 0;
};

}  // namespace netzwach::platform
