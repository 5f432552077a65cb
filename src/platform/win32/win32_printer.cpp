#include "platform/win32/win32_printer.h"

#include <windows.h>

#include "platform/win32/file_handle.h"
#include "platform/win32/wide_text.h"

namespace netzwach::win32 {

Win32Printer::~Win32Printer() {
  if (handle_ != nullptr) {
    CloseHandle(handle_);
  }
}

bool Win32Printer::open() {
  if (handle_ != nullptr) {
    return true;
  }
  // Never created: a printer that is not there is an error, not a new file.
  const HANDLE opened = CreateFileW(widen(path_).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    return false;
  }
  handle_ = opened;
  return true;
}

bool Win32Printer::write(std::string_view bytes) {
  if (handle_ == nullptr) {
    return false;
  }
  // A file is appended to, whoever else wrote to it meanwhile; a port has no end to seek.
  if (GetFileType(handle_) == FILE_TYPE_DISK) {
    LARGE_INTEGER none{};
    if (SetFilePointerEx(handle_, none, nullptr, FILE_END) == 0) {
      return false;
    }
  }
  return write_all(handle_, bytes);
}

}  // namespace netzwach::win32
