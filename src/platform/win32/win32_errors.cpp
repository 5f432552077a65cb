#include "platform/win32/win32_errors.h"

#include <windows.h>

namespace netzwach::win32 {

using platform::FileError;

namespace {
// Newer than the headers of the cross compiler.
constexpr uint32_t kDiskQuotaExceeded = 1295;
constexpr uint32_t kStoppedOnSymlink = 681;
}  // namespace

FileError file_error_from_win32(uint32_t code) {
  switch (code) {
    case ERROR_SUCCESS:
      return FileError::None;
    // A missing directory on the way is told apart by the layer above, as ENOENT is.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return FileError::NotFound;
    case ERROR_DIRECTORY:
      return FileError::NotDirectory;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FileError::Exists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_INVALID_ACCESS:
      return FileError::AccessDenied;
    case ERROR_WRITE_PROTECT:
      return FileError::ReadOnly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DRIVE_LOCKED:
      return FileError::Locked;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return FileError::NoSpace;
    case ERROR_FILE_TOO_LARGE:
      return FileError::TooLarge;
    // A name Windows cannot take is a bad file name, as one too long is.
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return FileError::NameTooLong;
    case ERROR_NOT_READY:
      return FileError::NoMedium;
    case ERROR_WRONG_DISK:
    case ERROR_UNRECOGNIZED_MEDIA:
      return FileError::WrongMedium;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_SEEK:
      return FileError::DeviceIo;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_SUPPORTED:
    case ERROR_BAD_DEVICE:
      return FileError::NoDevice;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FileError::TooManyOpen;
    case ERROR_CANT_RESOLVE_FILENAME:
    case kStoppedOnSymlink:
      return FileError::Loop;
    case ERROR_NEGATIVE_SEEK:
      return FileError::BadPosition;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return FileError::NoMemory;
    default:
      return FileError::Other;
  }
}

FileError last_file_error() {
  return file_error_from_win32(GetLastError());
}

}  // namespace netzwach::win32
