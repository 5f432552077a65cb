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
// Tries for a free temporary name; only one left behind by a power cut would be in the way.
constexpr int kTemporaryNames = 100;

// The name of try `n`: hidden, beside the target, so that the rename stays on one file system.
std::string temporary_name(const std::string& target, int n) {
  std::string directory = directory_of(target);
  if (directory.back() != '/') {
    directory.push_back('/');
  }
  return directory + "." + last_part_of(target) + ".netzwach-cmd-" + std::to_string(n);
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

// Everything from the first byte to the rename; the temporary file is gone again on failure.
CopyResult fill_and_replace(OpenSource& source, const std::string& target, FileSystem& files) {
  std::string temporary;
  platform::FileResult<FileHandle> created{-1, FileError::Exists};
  for (int n = 0; n < kTemporaryNames && created.error == FileError::Exists; ++n) {
    temporary = temporary_name(target, n);
    created = files.open(temporary, platform::Access::Write, platform::Disposition::CreateNew);
  }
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
