#include "cmd/copy_file.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "cmd/dos_names.h"

namespace netzwach::cmd {
namespace {

using platform::FileError;
using platform::FileHandle;
using platform::FileSystem;

constexpr std::size_t kChunk = std::size_t{64} * 1024;
/// A new file may be read and written by all, and run by none, as the mask allows.
constexpr uint32_t kPlainFileBits = 0777;

// One name per target, hidden, beside it so that the rename stays on one file system. Being
// always the same, what a power cut left under it is removed by the next copy to the target,
// and such leftovers cannot pile up.
std::string temporary_name(const std::string& target) {
  std::string directory = directory_of(target);
  if (directory.back() != '/') {
    directory.push_back('/');
  }
  return directory + "." + last_part_of(target) + ".netzwach-cmd";
}

/// The source, open for reading, closed on every way out.
class OpenSource {
 public:
  OpenSource(FileSystem& files, const std::string& name) : files_(files) {
    const auto opened =
        files.open(name, platform::Access::Read, platform::Disposition::OpenExisting);
    error_ = opened.error;
    handle_ = opened.value;
  }
  ~OpenSource() {
    if (error_ == FileError::None) {
      files_.close(handle_);
    }
  }
  OpenSource(const OpenSource&) = delete;
  OpenSource& operator=(const OpenSource&) = delete;

  FileError error() const { return error_; }
  platform::FileResult<platform::NodeInfo> info() { return files_.info(handle_); }
  platform::FileResult<std::size_t> read(std::span<std::byte> into) {
    return files_.read(handle_, into);
  }

 private:
  FileSystem& files_;
  FileHandle handle_ = -1;
  FileError error_ = FileError::None;
};

// Reads the source to its end, writing what it reads to `into` when there is one.
CopyResult pump(OpenSource& source, FileSystem& files, std::optional<FileHandle> into) {
  std::array<std::byte, kChunk> buffer{};
  for (;;) {
    const auto got = source.read(buffer);
    if (!got.ok()) {
      return {CopyStep::ReadSource, got.error};
    }
    if (got.value == 0) {
      return {};
    }
    if (into) {
      const auto put = files.write(*into, std::span(buffer).first(got.value));
      if (!put.ok()) {
        return {CopyStep::WriteTemporary, put.error};
      }
    }
  }
}

// A replaced target keeps its permissions and, where the copier may give it away, its owner:
// a backup that only its owner could read stays so. A new target takes the source's
// permissions less the mask. A file system that keeps neither (a FAT stick) goes without.
platform::FileResult<FileHandle> create_temporary(const std::string& temporary,
                                                  const std::string& target, OpenSource& source,
                                                  FileSystem& files) {
  const auto existing = files.look_up(target, true);
  const bool replacing = existing.ok() && existing.value.kind == platform::NodeKind::File;
  if (!replacing) {
    const auto from = source.info();
    const uint32_t bits = from.ok() ? from.value.permissions & kPlainFileBits : kPlainFileBits;
    return files.create(temporary, bits);
  }
  const auto created = files.create(temporary, existing.value.permissions);
  if (!created.ok()) {
    return created;
  }
  const auto made = files.info(created.value);
  if (made.ok() &&
      (made.value.owner != existing.value.owner || made.value.group != existing.value.group)) {
    files.set_owner(created.value, existing.value.owner, existing.value.group);
  }
  if (!made.ok() || made.value.permissions != existing.value.permissions) {
    // The mask may have withheld some, and a change of owner clears the set-id bits.
    files.set_permissions(created.value, existing.value.permissions);
  }
  return created;
}

// Everything from the first byte to the rename; the temporary file is gone again on failure.
CopyResult fill_and_replace(OpenSource& source, const std::string& target, FileSystem& files) {
  const std::string temporary = temporary_name(target);
  files.remove(temporary);  // what an earlier copy left behind, if anything
  const auto created = create_temporary(temporary, target, source, files);
  if (!created.ok()) {
    return {CopyStep::CreateTemporary, created.error};
  }
  CopyResult result = pump(source, files, created.value);
  if (result.ok()) {
    if (const FileError synced = files.sync(created.value); synced != FileError::None) {
      result = {CopyStep::SyncTemporary, synced};
    }
  }
  const FileError closed = files.close(created.value);
  if (result.ok() && closed != FileError::None) {
    result = {CopyStep::CloseTemporary, closed};
  }
  if (result.ok()) {
    if (const FileError renamed = files.rename(temporary, target); renamed != FileError::None) {
      result = {CopyStep::Replace, renamed};
    }
  }
  if (!result.ok()) {
    files.remove(temporary);
  }
  return result;
}

}  // namespace

CopyResult copy_file(const std::string& source, const std::string& target, FileSystem& files) {
  OpenSource input(files, source);
  if (input.error() != FileError::None) {
    return {CopyStep::OpenSource, input.error()};
  }
  CopyResult result = fill_and_replace(input, target, files);
  if (!result.ok()) {
    return result;
  }
  // The rename is only durable once the directory that holds it is.
  if (const FileError synced = files.sync_directory(directory_of(target));
      synced != FileError::None) {
    return {CopyStep::SyncDirectory, synced};
  }
  return {};
}

CopyResult read_through(const std::string& source, FileSystem& files) {
  OpenSource input(files, source);
  if (input.error() != FileError::None) {
    return {CopyStep::OpenSource, input.error()};
  }
  return pump(input, files, std::nullopt);
}

}  // namespace netzwach::cmd
