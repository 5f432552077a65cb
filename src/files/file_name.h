#pragma once

#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach {

/// A file name of an open, made absolute against the current directory of the moment.
struct AbsoluteName {
  std::string path;        ///< absolute, as the platform is asked to open it
  std::string normalised;  ///< "." and ".." parts resolved, for telling two names apart
  std::string directory;   ///< the directory that holds the entry
};

/// Whether the name, as the program gave it, holds a character no file name may hold: a
/// wildcard, a control byte, a double quote or one of +,:;<=>[]| (a drive colon apart).
bool has_forbidden_character(std::string_view name);

/// Resolves a non-empty DOS-style name: a drive letter through `drives`, a relative name
/// against the current directory. Raises 68 for a drive that does not exist or a current
/// directory that cannot be read, and 64 for a forbidden character.
AbsoluteName resolve_file_name(std::string_view name, platform::FileSystem& files,
                               const platform::PathStyle& paths, const platform::DriveMap& drives);

}  // namespace netzwach
