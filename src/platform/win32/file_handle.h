#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

namespace netzwach::win32 {

// A kernel handle of a 64-bit process fits in 32 bits and may be sign-extended back, as
// Windows guarantees for handles shared with 32-bit processes; so the platform's number is
// the handle itself, and no table is needed. INVALID_HANDLE_VALUE becomes -1.
inline platform::FileHandle to_file_handle(HANDLE handle) {
  return static_cast<platform::FileHandle>(reinterpret_cast<intptr_t>(handle));
}

inline HANDLE from_file_handle(platform::FileHandle file) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is a number to Windows as well
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

/// Writes all of `bytes` to `handle`, a file, a pipe or a device, retrying short writes; false
/// when a write fails or takes nothing.
inline bool write_all(HANDLE handle, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(bytes.size() - done);
    if (WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace netzwach::win32
