#pragma once

#include <windows.h>

#include <string>

namespace netzwach::win32 {

/// Writes all of `text` to the console `console`, in as many calls as it takes; false when a
/// call fails or takes nothing, and the rest is dropped.
bool write_console_text(HANDLE console, const std::wstring& text);

}  // namespace netzwach::win32
