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
/// What one transfer may move, well below the platform's limit for one call.
constexpr std::size_t kTransferMost = std::size_t{1} << 30;
/// The longest target overwritten in place: one sector, on the assumption that the disk writes
/// a sector whole or not at all. Most disks do; an SD card or a USB stick promises nothing of
/// the kind (docs/reliability.md says what a write torn inside a sector would do).
constexpr std::size_t kSectorBytes = 512;
/// A new file may be read and written by all, and run by none, as the mask allows.
constexpr uint32_t kPlainFileBits = 0777;

// One name per target, hidden, beside it so that the rename stays on one file system. Being
// always the same, what a power cut left under it is removed by the next copy to the target,
// and such leftovers cannot pile up.
std::string temporary_name(const std::string& target, const platform::PathStyle& paths) {
  std::string name(1, '.');
  name += paths.last_part_of(target);
  name += ".netzwach-cmd";
  return paths.join(paths.directory_of(target), name);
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
  bool rewind() { return files_.seek(handle_, 0, platform::SeekFrom::Start).ok(); }
  platform::FileResult<std::size_t> transfer_to(FileHandle into) {
    return files_.transfer(handle_, into, kTransferMost);
  }

 private:
  FileSystem& files_;
  FileHandle handle_ = -1;
  FileError error_ = FileError::None;
};

// Reads the source to its end, writing what it reads to `into` when there is one. The
// platform moves the bytes itself where it can; from where it cannot, or where it failed, the
// loop reads and writes the rest, and so finds which side failed.
CopyResult pump(OpenSource& source, FileSystem& files, std::optional<FileHandle> into) {
  if (into) {
    for (auto moved = source.transfer_to(*into); moved.ok(); moved = source.transfer_to(*into)) {
      if (moved.value == 0) {
        return {};
      }
    }
  }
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
CopyResult fill_and_replace(OpenSource& source, const std::string& target,
                            const platform::PathStyle& paths, FileSystem& files) {
  const std::string temporary = temporary_name(target, paths);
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

// Reads until `into` is full or the source ends; how many bytes it read.
platform::FileResult<std::size_t> read_up_to(OpenSource& source, std::span<std::byte> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const auto got = source.read(into.subspan(done));
    if (!got.ok() || got.value == 0) {
      return {done, got.error};
    }
    done += got.value;
  }
  return {done, FileError::None};
}

// A target of one sector that keeps its length (the backup of the minute stamp, every
// minute) is overwritten where it lies: if the sector lands whole or not at all (see
// kSectorBytes), a power cut still leaves the old bytes or the new ones, as the rename would,
// and the card is spared a
// new file, its inode and two journal commits a minute. The target keeps its permissions and
// owner as it is. Nothing when the copy does not qualify or the overwrite failed; the source
// is then unread.
std::optional<CopyResult> overwrite_in_place(OpenSource& source, const std::string& target,
                                             FileSystem& files) {
  const auto existing = files.look_up(target, false);  // a link is replaced, not written through
  const auto from = source.info();
  if (!existing.ok() || existing.value.kind != platform::NodeKind::File || !from.ok() ||
      from.value.size != existing.value.size || from.value.size == 0 ||
      from.value.size > kSectorBytes) {
    return std::nullopt;
  }
  std::array<std::byte, kSectorBytes + 1> bytes{};
  const auto got = read_up_to(source, bytes);
  if (!got.ok()) {
    return CopyResult{CopyStep::ReadSource, got.error};
  }
  const auto opened =
      files.open_regular(target, platform::Access::Write, platform::Disposition::OpenExisting);
  bool overwritten = got.value == from.value.size && opened.ok() &&
                     files.write(opened.value, std::span(bytes).first(got.value)).ok() &&
                     files.sync(opened.value) == FileError::None;
  if (opened.ok()) {
    overwritten = files.close(opened.value) == FileError::None && overwritten;
  }
  if (overwritten) {
    return CopyResult{};
  }
  // The source changed its length meanwhile, the target may only be replaced, or what a
  // failed write left of its sector is not known: the replacement makes it whole.
  if (!source.rewind()) {
    return CopyResult{CopyStep::ReadSource, FileError::BadPosition};
  }
  return std::nullopt;
}

}  // namespace

CopyResult copy_file(const std::string& source, const std::string& target,
                     const platform::PathStyle& paths, FileSystem& files) {
  OpenSource input(files, source);
  if (input.error() != FileError::None) {
    return {CopyStep::OpenSource, input.error()};
  }
  if (auto overwritten = overwrite_in_place(input, target, files)) {
    return *overwritten;
  }
  CopyResult result = fill_and_replace(input, target, paths, files);
  if (!result.ok()) {
    return result;
  }
  // The rename is only durable once the directory that holds it is.
  if (const FileError synced = files.sync_directory(directory_holding(target, paths));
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
