#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/win32/file_handle.h"
#include "platform/win32/system_time.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_errors.h"

namespace netzwach::win32 {
namespace {

using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::FileHandle;
using platform::FileResult;
using platform::NodeInfo;
using platform::NodeKind;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the program's files are given and reported: Windows keeps no such bits, and the
// read-only attribute is the one that tells.
constexpr uint32_t kWritablePermissions = 0666;
constexpr uint32_t kReadOnlyPermissions = 0444;

DWORD rights_of(Access access) {
  switch (access) {
    case Access::Read:
      return GENERIC_READ;
    case Access::Write:
      return GENERIC_WRITE;
    case Access::ReadWrite:
      break;
  }
  return GENERIC_READ | GENERIC_WRITE;
}

// NTFS and FAT keep at most 255 UTF-16 units in one part of a name. Windows reports a longer
// part as a path that does not exist; it is a name too long, as Linux says.
constexpr std::size_t kLongestPart = 255;

FileResult<std::wstring> wide_name(const std::string& name) {
  std::wstring wide = widen(name);
  std::size_t part = 0;
  for (const wchar_t c : wide) {
    part = c == L'\\' || c == L'/' ? 0 : part + 1;
    if (part > kLongestPart) {
      return {{}, FileError::NameTooLong};
    }
  }
  return {std::move(wide), FileError::None};
}

FileResult<FileHandle> open_handle(const std::string& name, DWORD rights, DWORD creation,
                                   DWORD flags) {
  const auto wide = wide_name(name);
  if (!wide.ok()) {
    return {-1, wide.error};
  }
  const HANDLE handle =
      CreateFileW(wide.value.c_str(), rights, kShareAll, nullptr, creation, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {-1, last_file_error()};
  }
  return {to_file_handle(handle), FileError::None};
}

NodeInfo node_info(const BY_HANDLE_FILE_INFORMATION& data) {
  NodeInfo info;
  const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.kind = directory ? NodeKind::Directory : NodeKind::File;
  info.device = data.dwVolumeSerialNumber;
  info.inode = (static_cast<uint64_t>(data.nFileIndexHigh) << 32U) | data.nFileIndexLow;
  info.size =
      directory ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32U) | data.nFileSizeLow;
  info.permissions = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? kReadOnlyPermissions
                                                                            : kWritablePermissions;
  info.written_seconds =
      instant_from_file_time(ticks_of(data.ftLastWriteTime)) / platform::kInstantsPerSecond;
  return info;
}

FileResult<NodeInfo> handle_info(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION data{};
  if (GetFileInformationByHandle(handle, &data) == 0) {
    return {{}, last_file_error()};
  }
  NodeInfo info = node_info(data);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    info.kind = NodeKind::Other;
  }
  return {info, FileError::None};
}

bool missing(FileError error) {
  return error == FileError::NotFound;
}

}  // namespace

FileResult<FileHandle> Win32FileSystem::open(const std::string& name, Access access,
                                             Disposition disposition) {
  const DWORD creation = disposition == Disposition::CreateNew ? CREATE_NEW : OPEN_EXISTING;
  return open_handle(name, rights_of(access), creation, FILE_ATTRIBUTE_NORMAL);
}

FileResult<FileHandle> Win32FileSystem::open_regular(const std::string& name, Access access,
                                                     Disposition disposition) {
  auto opened = open(name, access, disposition);
  if (!opened.ok()) {
    return opened;
  }
  // A device name (NUL, CON, LPT1) opens as a character device, a pipe as a pipe.
  const HANDLE handle = from_file_handle(opened.value);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return {-1, FileError::NotRegularFile};
  }
  return opened;
}

FileResult<FileHandle> Win32FileSystem::create(const std::string& name, uint32_t permissions) {
  const DWORD attributes =
      (permissions & 0222U) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  return open_handle(name, GENERIC_WRITE, CREATE_NEW, attributes);
}

FileResult<std::size_t> Win32FileSystem::read(FileHandle file, std::span<std::byte> into) {
  DWORD got = 0;
  const DWORD most = into.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(into.size());
  if (ReadFile(from_file_handle(file), into.data(), most, &got, nullptr) == 0) {
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) {
      return {0, FileError::None};
    }
    return {0, file_error_from_win32(code)};
  }
  return {got, FileError::None};
}

FileResult<std::size_t> Win32FileSystem::write(FileHandle file, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const DWORD chunk = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
    DWORD written = 0;
    if (WriteFile(from_file_handle(file), bytes.data() + done, chunk, &written, nullptr) == 0) {
      return {done, last_file_error()};
    }
    if (written == 0) {
      return {done, FileError::NoSpace};
    }
    done += written;
  }
  return {done, FileError::None};
}

FileResult<std::size_t> Win32FileSystem::transfer(FileHandle /*from*/, FileHandle /*to*/,
                                                  std::size_t /*most*/) {
  // Windows has no call that moves bytes between two open files; the caller's loop does it.
  return {0, FileError::Other};
}

FileResult<uint64_t> Win32FileSystem::seek(FileHandle file, int64_t offset,
                                           platform::SeekFrom from) {
  DWORD method = FILE_BEGIN;
  if (from == platform::SeekFrom::Current) {
    method = FILE_CURRENT;
  } else if (from == platform::SeekFrom::End) {
    method = FILE_END;
  }
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (SetFilePointerEx(from_file_handle(file), distance, &position, method) == 0) {
    return {0, last_file_error()};
  }
  return {static_cast<uint64_t>(position.QuadPart), FileError::None};
}

FileError Win32FileSystem::truncate(FileHandle file, uint64_t length) {
  // Sets the end without moving the file position, as ftruncate does.
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (SetFileInformationByHandle(from_file_handle(file), FileEndOfFileInfo, &end, sizeof end) ==
      0) {
    return last_file_error();
  }
  return FileError::None;
}

FileError Win32FileSystem::sync(FileHandle file) {
  if (FlushFileBuffers(from_file_handle(file)) == 0) {
    return last_file_error();
  }
  return FileError::None;
}

FileError Win32FileSystem::set_permissions(FileHandle file, uint32_t permissions) {
  FILE_BASIC_INFO basic{};
  const HANDLE handle = from_file_handle(file);
  if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
    return last_file_error();
  }
  if ((permissions & 0222U) == 0) {
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  } else {
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  }
  if (basic.FileAttributes == 0) {
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  }
  if (SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
    return last_file_error();
  }
  return FileError::None;
}

FileError Win32FileSystem::set_owner(FileHandle /*file*/, uint32_t /*owner*/, uint32_t /*group*/) {
  // A new file takes its owner and rights from its folder; there are no numbers to hand on.
  return FileError::None;
}

FileError Win32FileSystem::close(FileHandle file) {
  if (CloseHandle(from_file_handle(file)) == 0) {
    return last_file_error();
  }
  return FileError::None;
}

FileResult<NodeInfo> Win32FileSystem::info(FileHandle file) {
  return handle_info(from_file_handle(file));
}

FileResult<NodeInfo> Win32FileSystem::look_up(const std::string& name, bool follow) {
  // No access rights asked: a look-up must work on a file that another program holds.
  // Backup semantics open a folder too.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (!follow) {
    flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  }
  const auto opened = open_handle(name, 0, OPEN_EXISTING, flags);
  if (!opened.ok()) {
    if (missing(opened.error)) {
      return {{}, FileError::None};  // missing is an answer, not a failure
    }
    return {{}, opened.error};
  }
  const HANDLE handle = from_file_handle(opened.value);
  auto info = handle_info(handle);
  CloseHandle(handle);
  return info;
}

FileError Win32FileSystem::rename(const std::string& from, const std::string& to) {
  const auto wide_from = wide_name(from);
  const auto wide_to = wide_name(to);
  if (!wide_from.ok() || !wide_to.ok()) {
    return FileError::NameTooLong;
  }
  // Write-through: the call returns once the new name is on the disk.
  if (MoveFileExW(wide_from.value.c_str(), wide_to.value.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return last_file_error();
  }
  return FileError::None;
}

FileError Win32FileSystem::remove(const std::string& name) {
  const auto wide = wide_name(name);
  if (!wide.ok()) {
    return wide.error;
  }
  if (DeleteFileW(wide.value.c_str()) == 0) {
    return last_file_error();
  }
  return FileError::None;
}

FileError Win32FileSystem::sync_directory(const std::string& name) {
  // A folder cannot be flushed on Windows; NTFS journals its entries, and the replacing
  // rename writes through. The folder is still looked up, so that a vanished one tells.
  const auto found = look_up(name, true);
  if (!found.ok()) {
    return found.error;
  }
  return found.value.kind == NodeKind::Missing ? FileError::NotFound : FileError::None;
}

FileResult<std::string> Win32FileSystem::current_directory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, wide.data());
  if (length == 0 || length >= needed) {
    return {{}, last_file_error()};
  }
  wide.resize(length);
  return {narrow(wide), FileError::None};
}

FileResult<std::vector<std::string>> Win32FileSystem::list_directory(const std::string& name) {
  std::string pattern = name.empty() ? std::string(".") : name;
  if (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') {
    pattern.push_back('\\');
  }
  pattern.push_back('*');
  WIN32_FIND_DATAW found{};
  const auto wide = wide_name(pattern);
  if (!wide.ok()) {
    return {{}, wide.error};
  }
  const HANDLE search = FindFirstFileW(wide.value.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) {
      return {{}, FileError::None};  // an empty root has not even "." and ".."
    }
    return {{}, file_error_from_win32(code)};
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view entry = found.cFileName;
    if (entry != L"." && entry != L"..") {
      names.push_back(narrow(entry));
    }
  } while (FindNextFileW(search, &found) != 0);
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    return {{}, file_error_from_win32(code)};
  }
  return {names, FileError::None};
}

// Windows gives access by lists of accounts, not by one group of a file.
std::string Win32FileSystem::group_name(uint32_t /*group*/) {
  return {};
}

}  // namespace netzwach::win32
