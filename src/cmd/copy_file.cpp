#include "cmd/copy_file.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/replace_file.h"

namespace netzwach::cmd {
namespace {

using platform::FileError;
using platform::FileHandle;
using platform::FileSystem;

constexpr std::size_t kChunk = std::size_t{64} * 1024;
/// What one transfer may move, well below the platform's limit for one call.
constexpr std::size_t kTransferMost = std::size_t{1} << 30;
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

// The temporary is made as `create_temporary` says and filled from the source; on a failure
// while filling, the copy's own step (reading the source or writing the temporary) is told.
CopyResult replace_from(OpenSource& source, const std::string& target,
                        const platform::PathStyle& paths, FileSystem& files) {
  const std::string temporary = temporary_name(target, paths);
  CopyResult filling;
  const platform::ReplaceResult replaced = platform::replace_file(
      files, paths, target, temporary,
      [&] { return create_temporary(temporary, target, source, files); },
      [&](FileHandle into) {
        filling = pump(source, files, into);
        return filling.error;
      });
  switch (replaced.step) {
    case platform::ReplaceStep::Done:
      return {};
    case platform::ReplaceStep::Create:
      return {CopyStep::CreateTemporary, replaced.error};
    case platform::ReplaceStep::Fill:
      return filling;
    case platform::ReplaceStep::Sync:
      return {CopyStep::SyncTemporary, replaced.error};
    case platform::ReplaceStep::Close:
      return {CopyStep::CloseTemporary, replaced.error};
    case platform::ReplaceStep::Rename:
      return {CopyStep::Replace, replaced.error};
    case platform::ReplaceStep::SyncDirectory:
      break;
  }
  return {CopyStep::SyncDirectory, replaced.error};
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
// minute) is overwritten where it lies: if the sector lands whole or not at all (as
// platform::kSectorBytes assumes), a power cut still leaves the old bytes or the new ones, as
// the rename would, and the card is spared a new file, its inode and two journal commits a
// minute. The target keeps its permissions and
// owner as it is. Nothing when the copy does not qualify or the overwrite failed; the source
// is then unread.
std::optional<CopyResult> overwrite_in_place(OpenSource& source, const std::string& target,
                                             FileSystem& files) {
  const auto existing = files.look_up(target, false);  // a link is replaced, not written through
  const auto from = source.info();
  if (!existing.ok() || existing.value.kind != platform::NodeKind::File || !from.ok() ||
      from.value.size != existing.value.size || from.value.size == 0 ||
      from.value.size > platform::kSectorBytes) {
    return std::nullopt;
  }
  std::array<std::byte, platform::kSectorBytes + 1> bytes{};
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
  return replace_from(input, target, paths, files);
}

CopyResult read_through(const std::string& source, FileSystem& files) {
  OpenSource input(files, source);
  if (input.error() != FileError::None) {
    return {CopyStep::OpenSource, input.error()};
  }
  return pump(input, files, std::nullopt);
}

}  // namespace netzwach::cmd
