/*
 * Reads the records folder from the registry, makes it the current directory on request, and
 * derives the default protocol's full path from it.
 */
#include "platform/win32/records_folder.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {

std::optional<std::wstring> registered_records_folder() {
  // A 64-bit program reads the 64-bit view, where the 64-bit installer writes.
  constexpr DWORD kFlags = RRF_RT_REG_SZ;
  DWORD size = 0;
  // Without a buffer the call only gives the size, in bytes.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Netzwach", L"Records", kFlags, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Bytes become characters with one to spare: 10 bytes give 5 + 1 = 6.
  std::wstring folder(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(folder.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Netzwach", L"Records", kFlags, nullptr,
                   folder.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts off the terminator and the spare characters after it.
  folder.resize(folder.find(L'\0'));
  if (folder.empty()) {
    return std::nullopt;
  }
  return folder;
}

bool enter_records_folder(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // The attributes were read successfully, so Windows has set no error for this case; the caller
    // finds one here.
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}

std::string default_protocol() {
  std::wstring file = registered_records_folder().value_or(L".") + L"\\NETZWACH.DAT";
  std::wstring full(32768, L'\0');
  const DWORD length =
      GetFullPathNameW(file.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // Zero means failure and a length not below the buffer's means it was too small; either way the
  // unresolved path is returned.
  if (length > 0 && length < full.size()) {
    full.resize(length);
    file = full;
  }
  return narrow(file);
}

}  // namespace netzwach::win32
