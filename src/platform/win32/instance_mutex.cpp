#include "platform/win32/instance_mutex.h"

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdint>

namespace netzwach::win32 {
namespace {

// Every account may open it (and so find it held); the owner stays its maker.
constexpr wchar_t kEveryoneMayOpen[] = L"D:(A;;GA;;;WD)";

std::wstring folded(const std::wstring& path) {
  if (path.empty()) {
    return path;
  }
  std::wstring upper(path.size(), L'\0');
  const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(),
                                   static_cast<int>(path.size()), upper.data(),
                                   static_cast<int>(upper.size()), nullptr, nullptr, 0);
  if (length <= 0) {
    return path;
  }
  upper.resize(static_cast<std::size_t>(length));
  return upper;
}

std::wstring current_final_path() {
  const HANDLE directory =
      CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(directory, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(directory, path.data(), static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED);
  }
  CloseHandle(directory);
  if (length == 0 || length >= path.size()) {
    return {};
  }
  path.resize(length);
  return path;
}

}  // namespace

std::wstring instance_mutex_name(const std::wstring& final_path) {
  // FNV-1a over the folded path's UTF-16 units: short, fixed in length, and free of '\'.
  constexpr uint64_t kOffsetBasis = 14'695'981'039'346'656'037ULL;
  constexpr uint64_t kPrime = 1'099'511'628'211ULL;
  uint64_t hash = kOffsetBasis;
  for (const wchar_t unit : folded(final_path)) {
    hash = (hash ^ static_cast<uint16_t>(unit)) * kPrime;
  }
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring name = L"Global\\Netzwach-";
  for (int shift = 60; shift >= 0; shift -= 4) {
    name.push_back(kDigits[(hash >> static_cast<unsigned>(shift)) & 0xFU]);
  }
  return name;
}

InstanceMutex::InstanceMutex() {
  const std::wstring path = current_final_path();
  if (path.empty()) {
    return;
  }
  // The service runs under an account of its own and a window under the user's: the mutex
  // that either makes must be one the other may open, or the second would run as if there
  // were no lock. The handle is not inherited, so a command run does not keep the mutex
  // alive after the program ended.
  PSECURITY_DESCRIPTOR everyone = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMayOpen, SDDL_REVISION_1,
                                                           &everyone, nullptr) == 0) {
    everyone = nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, everyone, FALSE};
  const HANDLE mutex = CreateMutexW(everyone == nullptr ? nullptr : &attributes, FALSE,
                                    instance_mutex_name(path).c_str());
  const DWORD error = GetLastError();
  if (everyone != nullptr) {
    LocalFree(everyone);
  }
  if (mutex == nullptr) {
    // Made by an account whose mutex this one may not open: it is held all the same.
    if (error == ERROR_ACCESS_DENIED) {
      outcome_ = Outcome::HeldElsewhere;
    }
    return;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    outcome_ = Outcome::HeldElsewhere;
    return;
  }
  handle_ = mutex;
  outcome_ = Outcome::Held;
}

InstanceMutex::~InstanceMutex() {
  if (handle_ != nullptr) {
    CloseHandle(handle_);
  }
}

}  // namespace netzwach::win32
