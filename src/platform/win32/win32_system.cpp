#include "platform/win32/win32_system.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {

Win32System::Win32System(std::vector<std::string> environment)
    : environment_(std::move(environment)) {}

uint16_t Win32System::dos_version() {
  constexpr uint16_t kRecentDos = 0x0716;  // the same answer as on Linux
  return kRecentDos;
}

std::string own_executable() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32System::own_directory() {
  const std::string path = own_executable();
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string Win32System::helper_directory() {
  return own_directory();
}

void Win32System::pause(uint32_t milliseconds) {
  Sleep(milliseconds);
}

std::string with_upper_case_name(std::string entry) {
  // A hidden entry ("=C:=C:\\") has an empty name; its '=' is part of it.
  const std::size_t equals = entry.find('=', 1);
  for (std::size_t index = 0; index < equals && index < entry.size(); ++index) {
    const char c = entry[index];
    if (c >= 'a' && c <= 'z') {
      entry[index] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return entry;
}

std::vector<std::string> process_environment() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) {
    return entries;
  }
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    entries.push_back(with_upper_case_name(narrow(entry)));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace netzwach::win32
