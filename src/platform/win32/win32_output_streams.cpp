#include "platform/win32/win32_output_streams.h"

#include <windows.h>

#include "platform/utf8_characters.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/wide_console.h"
#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

bool write_to(DWORD which, std::string& carry, std::string_view bytes) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) == 0) {
    return write_all(handle, bytes);
  }
  const UINT code_page = GetConsoleOutputCP();
  carry += bytes;
  const std::size_t ready = code_page == CP_UTF8 ? complete_utf8_length(carry) : carry.size();
  const bool written =
      write_console_text(handle, widen_from(code_page, std::string_view(carry).substr(0, ready)));
  carry.erase(0, ready);
  return written;
}

}  // namespace

std::size_t complete_utf8_length(std::string_view bytes) {
  // At most three bytes of a sequence can be waiting for the rest of it.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0U) == 0x80U) {
      continue;  // a continuation byte: look further back for its lead
    }
    const std::size_t needed = platform::utf8_length_of_lead(byte);
    return needed > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

bool Win32OutputStreams::write_output(std::string_view bytes) {
  return write_to(STD_OUTPUT_HANDLE, output_carry_, bytes);
}

bool Win32OutputStreams::write_error(std::string_view bytes) {
  return write_to(STD_ERROR_HANDLE, error_carry_, bytes);
}

}  // namespace netzwach::win32
