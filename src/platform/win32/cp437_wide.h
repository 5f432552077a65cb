#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {

/// The UTF-16 character the PC display shows for a code page 437 byte.
wchar_t cp437_to_wide(uint8_t byte);
/// Code page 437 bytes as the UTF-16 text the console shows.
std::wstring cp437_to_wide(std::string_view bytes);
/// A UTF-8 message as code page 437 bytes, for a file; what the page lacks becomes '?'.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace netzwach::win32
