#pragma once

#include <windows.h>

namespace netzwach::win32::testing {

/// The standard handle `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) is `handle` for the length
/// of a test, as a redirection makes it; `handle` is closed at the end.
class StdHandleTo {
 public:
  StdHandleTo(DWORD which, HANDLE handle)
      : which_(which), previous_(GetStdHandle(which)), handle_(handle) {
    SetStdHandle(which_, handle_);
  }
  ~StdHandleTo() {
    SetStdHandle(which_, previous_);
    CloseHandle(handle_);
  }
  StdHandleTo(const StdHandleTo&) = delete;
  StdHandleTo& operator=(const StdHandleTo&) = delete;
  HANDLE handle() const { return handle_; }

 private:
  DWORD which_;
  HANDLE previous_;
  HANDLE handle_;
};

/// A new, empty file `name` to write to, as `> name` opens it.
inline HANDLE new_file(const wchar_t* name) {
  return CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace netzwach::win32::testing
