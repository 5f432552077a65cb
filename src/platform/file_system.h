#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netzwach::platform {

/// Why a file operation failed, in the platform's own terms.
enum class FileError : uint8_t {
  None,
  NotFound,      ///< the file (or a directory on its path) does not exist
  NotDirectory,  ///< a part of the path is not a directory
  Exists,        ///< an exclusive create found the file
  AccessDenied,  ///< permission refused
  IsDirectory,   ///< the name is a directory
  ReadOnly,      ///< the file system is mounted read-only
  NoSpace,       ///< the disk (or the quota) is full
  TooLarge,      ///< the file would grow beyond what the file system allows
  NameTooLong,
  DeviceIo,     ///< an input/output error of the device
  NoDevice,     ///< no such device or address
  NoMedium,     ///< no medium in the drive
  WrongMedium,  ///< the medium is of an unknown type
  TooManyOpen,  ///< the process or the system has no handle left
  Loop,         ///< a symbolic link was met where none may stand
  Locked,       ///< a sharing or lock violation
  BadPosition,  ///< the position cannot be set
  NoMemory,
  NotRegularFile,  ///< the name is a FIFO, a device or a socket where a file was wanted
  Other,
};

/// The bytes of one sector: a write of at most this many to one sector of a file is assumed to
/// land whole or not at all when the power goes. Most disks do; an SD card or a USB stick
/// promises nothing of the kind (docs/reliability.md says what a write torn inside a sector
/// would do).
inline constexpr std::size_t kSectorBytes = 512;

/// What a name on disk is.
enum class NodeKind : uint8_t { Missing, File, Directory, Other };

/// What a look-up of a name tells.
struct NodeInfo {
  NodeKind kind = NodeKind::Missing;
  uint64_t device = 0;  ///< with `inode`, tells two names of one file apart from two files
  uint64_t inode = 0;
  uint64_t size = 0;
  uint32_t permissions = 0;     ///< the nine read/write/run bits and the three above them
  uint32_t owner = 0;           ///< the owning user's number
  uint32_t group = 0;           ///< the owning group's number
  int64_t written_seconds = 0;  ///< the last write to its content, in seconds since 1970 (UTC)
};

/// An open file, as the platform numbers it.
using FileHandle = int32_t;

enum class Access : uint8_t { Read, Write, ReadWrite };

/// How an open treats a name that does or does not exist.
enum class Disposition : uint8_t {
  OpenExisting,  ///< fail with NotFound when missing
  CreateNew,     ///< create it; fail with Exists when it is there (a link counts as there)
};

enum class SeekFrom : uint8_t { Start, Current, End };

template <typename T>
struct FileResult {
  T value{};
  FileError error = FileError::None;
  bool ok() const { return error == FileError::None; }
};

/// The file services, one call per platform operation. Names are used as given: a relative
/// name is taken against the current directory of the moment of the call.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens (or creates, per `disposition`) `name` with `access`.
  virtual FileResult<FileHandle> open(const std::string& name, Access access,
                                      Disposition disposition) = 0;
  /// Opens (or creates) `name` as `open` does, but never waits for a partner (a FIFO, a
  /// device) and takes only a regular file: anything else fails with NotRegularFile.
  virtual FileResult<FileHandle> open_regular(const std::string& name, Access access,
                                              Disposition disposition) = 0;
  /// Creates the new file `name` for writing (Exists when the name is taken, a link
  /// included), with `permissions` less those the process withholds from new files.
  virtual FileResult<FileHandle> create(const std::string& name, uint32_t permissions) = 0;
  /// Reads up to `into.size()` bytes; 0 at the end of the file.
  virtual FileResult<std::size_t> read(FileHandle file, std::span<std::byte> into) = 0;
  /// Writes all of `bytes`, or fails; a short write of a full disk reports NoSpace and the
  /// count that did reach the file.
  virtual FileResult<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) = 0;
  /// Moves up to `most` bytes from the position of `from` to that of `to`, as a read and a
  /// write would, without passing them through the caller; 0 at the end of `from`. Where the
  /// platform cannot, or either side fails, it reports an error and the caller reads and
  /// writes instead, which also tells which side failed.
  virtual FileResult<std::size_t> transfer(FileHandle from, FileHandle to, std::size_t most) = 0;
  /// Moves the file position; the new position from the start.
  virtual FileResult<uint64_t> seek(FileHandle file, int64_t offset, SeekFrom from) = 0;
  /// Cuts or extends the file to `length` bytes.
  virtual FileError truncate(FileHandle file, uint64_t length) = 0;
  /// Makes the file's bytes durable on the device.
  virtual FileError sync(FileHandle file) = 0;
  /// Sets the open file's permission bits, exactly.
  virtual FileError set_permissions(FileHandle file, uint32_t permissions) = 0;
  /// Gives the open file to `owner` and `group`.
  virtual FileError set_owner(FileHandle file, uint32_t owner, uint32_t group) = 0;
  /// Closes the handle; it is released even when the close reports an error.
  virtual FileError close(FileHandle file) = 0;
  /// What the open file is.
  virtual FileResult<NodeInfo> info(FileHandle file) = 0;
  /// What the name is, without following a final symbolic link when `follow` is false.
  virtual FileResult<NodeInfo> look_up(const std::string& name, bool follow) = 0;
  /// Replaces `to` by `from` in one step.
  virtual FileError rename(const std::string& from, const std::string& to) = 0;
  /// Removes the file `name`.
  virtual FileError remove(const std::string& name) = 0;
  /// Makes the entries of directory `name` durable on the device.
  virtual FileError sync_directory(const std::string& name) = 0;
  /// The current directory of the process, absolute.
  virtual FileResult<std::string> current_directory() = 0;
  /// The names in directory `name`, without "." and "..".
  virtual FileResult<std::vector<std::string>> list_directory(const std::string& name) = 0;
  /// The name of the group numbered as NodeInfo::group numbers it; empty where it has none or
  /// the platform numbers no groups.
  virtual std::string group_name(uint32_t group) = 0;
};

}  // namespace netzwach::platform
