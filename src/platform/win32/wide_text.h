#pragma once

#include <string>
#include <string_view>

namespace netzwach::win32 {

/// Names, the environment and messages travel through the program as UTF-8 and meet the
/// wide-character calls of Windows only here, so that no character of a name is lost.

/// UTF-8 as UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);
/// Text in the Windows code page `code_page` as UTF-16.
std::wstring widen_from(unsigned code_page, std::string_view bytes);
/// UTF-16 as UTF-8.
std::string narrow(std::wstring_view wide);

}  // namespace netzwach::win32
