#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::platform {

/// The step of a replacement that failed.
enum class ReplaceStep : uint8_t {
  Done,
  Create,         ///< making the temporary file
  Fill,           ///< writing the new content to it
  Sync,           ///< making that content durable
  Close,          ///< closing it
  Rename,         ///< renaming it over the target
  SyncDirectory,  ///< making the rename durable
};

struct ReplaceResult {
  ReplaceStep step = ReplaceStep::Done;
  FileError error = FileError::None;
  bool ok() const { return step == ReplaceStep::Done; }
};

/// Replaces the file `target` by new content in one step, so that a reader, or a power cut,
/// finds the old file or the new one, whole, and after a successful return the new one: the
/// content goes to the file `temporary` beside the target (left over from an earlier run that
/// was cut off, it is removed first), which `create` makes and `fill` writes to (returning the
/// error that stopped it); it is synced, closed and renamed over the target, and the folder
/// holding both is synced. On a failure before the rename the temporary is removed again and
/// the target is as it was.
ReplaceResult replace_file(FileSystem& files, const PathStyle& paths, const std::string& target,
                           const std::string& temporary,
                           const std::function<FileResult<FileHandle>()>& create,
                           const std::function<FileError(FileHandle)>& fill);

/// The directory that holds the entry of `path`, the current one (".") when the path has no
/// directory part: a name the file system can open.
std::string directory_holding(const std::string& path, const PathStyle& paths);

}  // namespace netzwach::platform
