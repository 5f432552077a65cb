#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/posix/retry_on_eintr.h"
#include "platform/posix/write_whole.h"

namespace netzwach::posix {
namespace {

using platform::FileError;
using platform::FileResult;
using platform::NodeInfo;
using platform::NodeKind;

constexpr uint32_t kPermissionBits = 07777;

FileError last_error() {
  return file_error_from_errno(errno);
}

NodeInfo node_info(const struct stat& status) {
  NodeInfo info;
  if (S_ISREG(status.st_mode)) {
    info.kind = NodeKind::File;
  } else if (S_ISDIR(status.st_mode)) {
    info.kind = NodeKind::Directory;
  } else {
    info.kind = NodeKind::Other;
  }
  info.device = static_cast<uint64_t>(status.st_dev);
  info.inode = static_cast<uint64_t>(status.st_ino);
  info.size = static_cast<uint64_t>(status.st_size);
  info.written_seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  info.permissions = static_cast<uint32_t>(status.st_mode) & kPermissionBits;
  info.owner = static_cast<uint32_t>(status.st_uid);
  info.group = static_cast<uint32_t>(status.st_gid);
  return info;
}

int open_flags(platform::Access access, platform::Disposition disposition) {
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (access) {
    case platform::Access::Read:
      flags |= O_RDONLY;
      break;
    case platform::Access::Write:
      flags |= O_WRONLY;
      break;
    case platform::Access::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  if (disposition == platform::Disposition::CreateNew) {
    flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return flags;
}

}  // namespace

FileError file_error_from_errno(int error_number) {
  switch (error_number) {
    case 0:
      return FileError::None;
    case ENOENT:
      return FileError::NotFound;
    case ENOTDIR:
      return FileError::NotDirectory;
    case EEXIST:
      return FileError::Exists;
    case EACCES:
    case EPERM:
      return FileError::AccessDenied;
    case EISDIR:
      return FileError::IsDirectory;
    case EROFS:
      return FileError::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return FileError::NoSpace;
    case EFBIG:
      return FileError::TooLarge;
    case ENAMETOOLONG:
      return FileError::NameTooLong;
    case EIO:
      return FileError::DeviceIo;
    case ENXIO:
    case ENODEV:
      return FileError::NoDevice;
    case ENOMEDIUM:
      return FileError::NoMedium;
    case EMEDIUMTYPE:
      return FileError::WrongMedium;
    case EMFILE:
    case ENFILE:
      return FileError::TooManyOpen;
    case ELOOP:
      return FileError::Loop;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return FileError::Locked;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
      return FileError::BadPosition;
    case ENOMEM:
      return FileError::NoMemory;
    default:
      return FileError::Other;
  }
}

FileResult<platform::FileHandle> PosixFileSystem::open(const std::string& name,
                                                       platform::Access access,
                                                       platform::Disposition disposition) {
  const int flags = open_flags(access, disposition);
  const int fd = retry_on_eintr([&] { return ::open(name.c_str(), flags, 0666); });
  if (fd < 0) {
    return {-1, last_error()};
  }
  settled_size_.erase(fd);
  return {fd, FileError::None};
}

FileResult<platform::FileHandle> PosixFileSystem::open_regular(const std::string& name,
                                                               platform::Access access,
                                                               platform::Disposition disposition) {
  // Without O_NONBLOCK a FIFO's open waits for a partner for ever, out of reach of every
  // signal that is retried on.
  const int fd = retry_on_eintr(
      [&] { return ::open(name.c_str(), open_flags(access, disposition) | O_NONBLOCK, 0666); });
  if (fd < 0) {
    const FileError failed = last_error();
    // A FIFO opened for writing with no reader says ENXIO; it is still no file.
    struct stat status {};
    if (failed == FileError::NoDevice && stat(name.c_str(), &status) == 0 &&
        !S_ISREG(status.st_mode)) {
      return {-1, FileError::NotRegularFile};
    }
    return {-1, failed};
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    const bool directory = S_ISDIR(opened.st_mode);
    ::close(fd);
    return {-1, directory ? FileError::IsDirectory : FileError::NotRegularFile};
  }
  // Reads and writes of a regular file wait as usual.
  const int status_flags = fcntl(fd, F_GETFL);
  if (status_flags < 0 || fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    const FileError failed = last_error();
    ::close(fd);
    return {-1, failed};
  }
  if (disposition == platform::Disposition::OpenExisting) {
    settled_size_[fd] = static_cast<uint64_t>(opened.st_size);
  } else {
    settled_size_.erase(fd);  // a new file's inode reaches the device with its first sync
  }
  return {fd, FileError::None};
}

FileResult<platform::FileHandle> PosixFileSystem::create(const std::string& name,
                                                         uint32_t permissions) {
  const int flags = open_flags(platform::Access::Write, platform::Disposition::CreateNew);
  const auto mode = static_cast<mode_t>(permissions & kPermissionBits);
  const int fd = retry_on_eintr([&] { return ::open(name.c_str(), flags, mode); });
  if (fd < 0) {
    return {-1, last_error()};
  }
  settled_size_.erase(fd);
  return {fd, FileError::None};
}

FileResult<std::size_t> PosixFileSystem::read(platform::FileHandle file,
                                              std::span<std::byte> into) {
  const ssize_t count = retry_on_eintr([&] { return ::read(file, into.data(), into.size()); });
  if (count < 0) {
    return {0, last_error()};
  }
  return {static_cast<std::size_t>(count), FileError::None};
}

FileResult<std::size_t> PosixFileSystem::write(platform::FileHandle file,
                                               std::span<const std::byte> bytes) {
  const WrittenBytes written = write_whole(file, bytes);
  return {written.count,
          written.complete() ? FileError::None : file_error_from_errno(written.error)};
}

FileResult<uint64_t> PosixFileSystem::seek(platform::FileHandle file, int64_t offset,
                                           platform::SeekFrom from) {
  int whence = SEEK_SET;
  if (from == platform::SeekFrom::Current) {
    whence = SEEK_CUR;
  } else if (from == platform::SeekFrom::End) {
    whence = SEEK_END;
  }
  const off_t position = lseek(file, static_cast<off_t>(offset), whence);
  if (position < 0) {
    return {0, last_error()};
  }
  return {static_cast<uint64_t>(position), FileError::None};
}

// sendfile moves file to file in the kernel, between any two file systems (the protocol to a
// FAT stick included), and spares the copy through a buffer of this process.
FileResult<std::size_t> PosixFileSystem::transfer(platform::FileHandle from,
                                                  platform::FileHandle to, std::size_t most) {
  const ssize_t count = retry_on_eintr([&] { return sendfile(to, from, nullptr, most); });
  if (count < 0) {
    return {0, last_error()};
  }
  return {static_cast<std::size_t>(count), FileError::None};
}

FileError PosixFileSystem::truncate(platform::FileHandle file, uint64_t length) {
  settled_size_.erase(file);
  if (retry_on_eintr([&] { return ftruncate(file, static_cast<off_t>(length)); }) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::sync(platform::FileHandle file) {
  // Bytes rewritten in place (the temp file's stamp each minute) need no journal commit of
  // the file's new times: fdatasync takes them to the device alone. A file that was created,
  // cut, grown or given other permissions since it was opened gets its inode synced too.
  const auto settled = settled_size_.find(file);
  struct stat status {};
  const bool bytes_only = settled != settled_size_.end() && fstat(file, &status) == 0 &&
                          static_cast<uint64_t>(status.st_size) == settled->second;
  if (retry_on_eintr([&] { return bytes_only ? fdatasync(file) : fsync(file); }) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::set_permissions(platform::FileHandle file, uint32_t permissions) {
  settled_size_.erase(file);
  if (fchmod(file, static_cast<mode_t>(permissions & kPermissionBits)) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::set_owner(platform::FileHandle file, uint32_t owner, uint32_t group) {
  settled_size_.erase(file);
  if (fchown(file, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::close(platform::FileHandle file) {
  settled_size_.erase(file);
  // The descriptor is gone after close whatever it reports; EINTR is not retried for that.
  if (::close(file) != 0 && errno != EINTR) {
    return last_error();
  }
  return FileError::None;
}

FileResult<NodeInfo> PosixFileSystem::info(platform::FileHandle file) {
  struct stat status {};
  if (fstat(file, &status) != 0) {
    return {{}, last_error()};
  }
  return {node_info(status), FileError::None};
}

FileResult<NodeInfo> PosixFileSystem::look_up(const std::string& name, bool follow) {
  struct stat status {};
  const int result = follow ? stat(name.c_str(), &status) : lstat(name.c_str(), &status);
  if (result != 0) {
    if (errno == ENOENT) {
      return {{}, FileError::None};  // missing is an answer, not a failure
    }
    return {{}, last_error()};
  }
  return {node_info(status), FileError::None};
}

FileError PosixFileSystem::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::remove(const std::string& name) {
  if (unlink(name.c_str()) != 0) {
    return last_error();
  }
  return FileError::None;
}

FileError PosixFileSystem::sync_directory(const std::string& name) {
  const int fd =
      retry_on_eintr([&] { return ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) {
    return last_error();
  }
  const FileError result =
      retry_on_eintr([&] { return fsync(fd); }) == 0 ? FileError::None : last_error();
  ::close(fd);
  return result;
}

FileResult<std::string> PosixFileSystem::current_directory() {
  std::string path(PATH_MAX, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) {
      return {{}, last_error()};
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return {path, FileError::None};
}

FileResult<std::vector<std::string>> PosixFileSystem::list_directory(const std::string& name) {
  DIR* directory = opendir(name.c_str());
  if (directory == nullptr) {
    return {{}, last_error()};
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") {
      names.emplace_back(entry_name);
    }
  }
  closedir(directory);
  return {names, FileError::None};
}

std::string PosixFileSystem::group_name(uint32_t group) {
  std::vector<char> buffer(1024);
  struct group entry {};
  struct group* found = nullptr;
  while (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  return found != nullptr ? std::string(found->gr_name) : std::string();
}

}  // namespace netzwach::posix
