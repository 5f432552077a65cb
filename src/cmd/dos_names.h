#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::cmd {

/// Why a DOS name has no place on this machine.
enum class NameFault : uint8_t {
  None,
  UnknownDrive,   ///< its drive letter is not mapped
  DriveNotReady,  ///< the drive's directory is not there (a stick not mounted, say)
  Ambiguous,      ///< no exact match, and several names that differ only in case
};

/// A DOS name as a path on this machine, each part matched against the names that exist (a
/// relative name stays relative).
struct MatchedName {
  std::string path;
  /// The name ends in a backslash or is a bare drive: it can only name a directory.
  bool directory_form = false;
  NameFault fault = NameFault::None;
  std::string drive;  ///< "A:" and so on, for the messages; empty without a drive
};

/// Resolves `name` against the drive map and the files as they are now. Each part of the
/// path is taken as written when it exists so, else as the one existing name in its
/// directory that differs from it only in the case of A to Z; a part that does not exist in
/// any case stays as written.
MatchedName resolve_dos_name(std::string_view name, const platform::DriveMap& drives,
                             const platform::PathStyle& paths, platform::FileSystem& files);

/// The name that `part` stands for in `directory` (empty: the current directory): `part`
/// itself when that exists or when nothing matches it, else the one existing name that differs
/// from it only in the case of A to Z; `ambiguous` set when there are several such names.
std::string resolve_part(const std::string& directory, const std::string& part,
                         const platform::PathStyle& paths, platform::FileSystem& files,
                         bool& ambiguous);

/// Whether `name` is the null device NUL (any case, with or without a colon).
bool is_null_device(std::string_view name);

}  // namespace netzwach::cmd
