#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/file_system.h"

namespace netzwach::win32 {

// A kernel handle of a 64-bit process fits in 32 bits and may be sign-extended back, as
// Windows guarantees for handles shared with 32-bit processes; so the platform's number is
// the handle itself, and no table is needed. INVALID_HANDLE_VALUE becomes -1.
inline platform::FileHandle to_file_handle(HANDLE handle) {
  return static_cast<platform::FileHandle>(reinterpret_cast<intptr_t>(handle));
}

inline HANDLE from_file_handle(platform::FileHandle file) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

}  // namespace netzwach::win32
