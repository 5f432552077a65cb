/*
 * Swaps in new file content by way of a temporary file, and reports the first step that failed.
 * replace_file() clears the way and creates the temporary, fill_and_rename() takes over its handle
 * and closes it, and the folder is synced last. The order carries the guarantee: content is synced
 * before the rename can make it visible under the target's name.
 */
#include "platform/replace_file.h"

namespace netzwach::platform {
namespace {

// Everything up to the rename; the caller removes the temporary when it fails.
ReplaceResult fill_and_rename(FileSystem& files, FileHandle temporary_file,
                              const std::string& temporary, const std::string& target,
                              const std::function<FileError(FileHandle)>& fill) {
  ReplaceResult result;
  if (const FileError filled = fill(temporary_file); filled != FileError::None) {
    result = {ReplaceStep::Fill, filled};
  } else if (const FileError synced = files.sync(temporary_file); synced != FileError::None) {
    result = {ReplaceStep::Sync, synced};
  }
  // Closed even after a failed fill or sync, so the handle does not leak; a close error is
  // reported only when no earlier one is.
  const FileError closed = files.close(temporary_file);
  if (result.ok() && closed != FileError::None) {
    result = {ReplaceStep::Close, closed};
  }
  if (result.ok()) {
    if (const FileError renamed = files.rename(temporary, target); renamed != FileError::None) {
      result = {ReplaceStep::Rename, renamed};
    }
  }
  return result;
}

}  // namespace

ReplaceResult replace_file(FileSystem& files, const PathStyle& paths, const std::string& target,
                           const std::string& temporary,
                           const std::function<FileResult<FileHandle>()>& create,
                           const std::function<FileError(FileHandle)>& fill) {
  // The outcome is ignored, since usually there is nothing to remove.
  files.remove(temporary);  // what an earlier run left behind, if anything
  const FileResult<FileHandle> created = create();
  if (!created.ok()) {
    return {ReplaceStep::Create, created.error};
  }
  const ReplaceResult result = fill_and_rename(files, created.value, temporary, target, fill);
  if (!result.ok()) {
    files.remove(temporary);
    return result;
  }
  // The rename is only durable once the folder that holds it is.
  const std::string directory = directory_holding(target, paths);
  if (const FileError synced = files.sync_directory(directory); synced != FileError::None) {
    // By now the target already has the new content and the temporary name is gone, so this
    // failure, unlike the earlier ones, leaves nothing to undo.
    return {ReplaceStep::SyncDirectory, synced};
  }
  return {};
}

std::string directory_holding(const std::string& path, const PathStyle& paths) {
  std::string directory = paths.directory_of(path);
  return directory.empty() ? std::string(".") : directory;
}

}  // namespace netzwach::platform
