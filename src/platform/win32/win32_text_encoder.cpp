#include "platform/win32/win32_text_encoder.h"

#include <windows.h>

#include "platform/ascii_spelling.h"
#include "platform/utf8_characters.h"
#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

// `wide` in the code page; false when the page lacks a character of it. `best_fit` lets
// Windows put a similar character in its place (a transliteration).
bool convert(unsigned code_page, const std::wstring& wide, bool best_fit, std::string& out) {
  const DWORD flags = best_fit ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                          nullptr, &defaulted);
  if (length <= 0 || defaulted != FALSE) {
    return false;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                      length, nullptr, &defaulted);
  out += bytes;
  return true;
}

char32_t code_point(const std::wstring& character) {
  if (character.size() == 2) {
    return 0x10000U + ((static_cast<char32_t>(character[0]) - 0xD800U) << 10U) +
           (static_cast<char32_t>(character[1]) - 0xDC00U);
  }
  return static_cast<char32_t>(character[0]);
}

}  // namespace

unsigned Win32TextEncoder::console_code_page() {
  const UINT page = GetConsoleOutputCP();
  return page != 0 ? page : GetOEMCP();
}

bool Win32TextEncoder::takes_utf8() {
  return code_page_ == CP_UTF8;
}

// A character that the page lacks: its German spelling, else Windows' best fit where that is
// more than a "?", else "?".
void Win32TextEncoder::encode_one(const std::wstring& character, std::string& out) const {
  const std::string_view spelling = platform::ascii_spelling(code_point(character));
  if (!spelling.empty()) {
    out += spelling;
    return;
  }
  std::string fitted;
  if (convert(code_page_, character, true, fitted) && fitted != "?") {
    out += fitted;
    return;
  }
  out += '?';
}

std::string Win32TextEncoder::encode(std::string_view utf8) {
  if (takes_utf8()) {
    return std::string(utf8);
  }
  std::string out;
  out.reserve(utf8.size());
  // Runs of 7-bit text pass as they are; every other character is converted alone.
  platform::encode_characters(utf8, out, [this](std::string_view character, std::string& into) {
    const std::wstring wide = widen(character);
    if (!convert(code_page_, wide, false, into)) {
      encode_one(wide, into);
    }
  });
  return out;
}

}  // namespace netzwach::win32
