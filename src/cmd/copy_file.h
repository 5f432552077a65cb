#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::cmd {

/// The step at which a copy failed.
enum class CopyStep : uint8_t {
  Done,
  OpenSource,
  ReadSource,
  CreateTemporary,
  WriteTemporary,
  SyncTemporary,
  CloseTemporary,
  Replace,
  SyncDirectory,
};

struct CopyResult {
  CopyStep step = CopyStep::Done;
  platform::FileError error = platform::FileError::None;
  bool ok() const { return step == CopyStep::Done; }
};

/// Copies the file `source` byte for byte to `target` and replaces `target` in one step: the
/// bytes go to a new temporary file beside the target, which is made durable and then
/// renamed over it, and the directory is made durable after that. A power cut thus leaves
/// the old target or the new one, never a torn one; on any failure the temporary file is
/// removed again and the target stays as it was. A target of at most one sector that keeps
/// its length is overwritten in place and made durable instead, which a power cut leaves old
/// or new just the same.
CopyResult copy_file(const std::string& source, const std::string& target,
                     const platform::PathStyle& paths, platform::FileSystem& files);

/// Reads `source` through to its end, as a copy to the null device does.
CopyResult read_through(const std::string& source, platform::FileSystem& files);

}  // namespace netzwach::cmd
