#pragma once

#include <cstdint>

#include "platform/file_system.h"

namespace netzwach::win32 {

/// The platform's reason for a Windows error code (GetLastError), so that the layers above
/// raise the run-time errors they raise on Linux for the same failure.
platform::FileError file_error_from_win32(uint32_t code);

/// The platform's reason for the calling thread's last Windows error.
platform::FileError last_file_error();

}  // namespace netzwach::win32
