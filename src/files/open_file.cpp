#include "files/open_file.h"

#include "files/file_errors.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::FileHandle;
using platform::FileResult;

Access access_of(ChannelMode mode) {
  switch (mode) {
    case ChannelMode::Input:
      return Access::Read;
    case ChannelMode::Output:
      return Access::Write;
    case ChannelMode::RandomAccess:
    case ChannelMode::Append:
      break;
  }
  return Access::ReadWrite;
}

FileResult<FileHandle> open_existing(platform::FileSystem& files, const AbsoluteName& name,
                                     Access access) {
  // A FIFO or a device in a file's place is refused at once instead of waited on.
  return files.open_regular(name.path, access, Disposition::OpenExisting);
}

/// Whether the directory the name's entry would stand in is missing.
bool directory_missing(platform::FileSystem& files, const AbsoluteName& name) {
  const auto directory = files.look_up(name.directory, true);
  return !directory.ok() || directory.value.kind != platform::NodeKind::Directory;
}

/// Creates the missing file empty. Another process creating it first is no failure.
void create_empty(platform::FileSystem& files, const AbsoluteName& name) {
  const auto created = files.open_regular(name.path, Access::Write, Disposition::CreateNew);
  if (created.error == FileError::Exists) {
    return;
  }
  if (!created.ok()) {
    raise_error(create_error(created.error));
  }
  if (const FileError failed = files.close(created.value); failed != FileError::None) {
    raise_error(transfer_error(failed));
  }
  // Without this the new entry may vanish at a power cut although the file was synced.
  if (const FileError failed = files.sync_directory(name.directory); failed != FileError::None) {
    raise_error(transfer_error(failed));
  }
}

bool refused(FileError error) {
  return error == FileError::AccessDenied || error == FileError::ReadOnly;
}

/// A refused random-access open takes the first narrower access that works; an append open
/// that could only write fails, for it must read to find its start.
FileResult<FileHandle> after_refusal(platform::FileSystem& files, const AbsoluteName& name,
                                     ChannelMode mode, FileResult<FileHandle> refusal) {
  if (mode == ChannelMode::RandomAccess) {
    for (const Access narrower : {Access::Write, Access::Read}) {
      auto retried = open_existing(files, name, narrower);
      if (retried.ok()) {
        return retried;
      }
    }
  } else if (mode == ChannelMode::Append) {
    const auto write_only = open_existing(files, name, Access::Write);
    if (write_only.ok()) {
      files.close(write_only.value);
      raise_error(error::kPathFileAccess);
    }
  }
  return refusal;
}

}  // namespace

OpenedFile open_file(platform::FileSystem& files, const AbsoluteName& name, ChannelMode mode) {
  const Access access = access_of(mode);
  auto opened = open_existing(files, name, access);
  if (opened.error == FileError::NotFound) {
    if (directory_missing(files, name)) {
      raise_error(error::kPathNotFound);
    }
    if (mode == ChannelMode::Input) {
      raise_error(error::kFileNotFound);
    }
    create_empty(files, name);
    opened = open_existing(files, name, access);
  }
  if (refused(opened.error)) {
    opened = after_refusal(files, name, mode, opened);
  }
  if (!opened.ok()) {
    raise_error(open_error(opened.error, mode));
  }
  const auto node = files.info(opened.value);
  if (!node.ok() || node.value.kind == platform::NodeKind::Directory) {
    files.close(opened.value);
    raise_error(node.ok() ? error::kPathFileAccess : transfer_error(node.error));
  }
  return {opened.value, node.value};
}

}  // namespace netzwach
