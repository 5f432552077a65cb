#pragma once

#include <cstddef>
#include <string_view>

namespace netzwach::report {

/// One character of UTF-8 text.
struct Utf8Char {
  /// Its bytes; 0 when no valid character begins there (a stray byte, a character cut short,
  /// an overlong form, a surrogate or a code point beyond U+10FFFF).
  std::size_t length = 0;
  char32_t code = 0;
};

/// The character at the start of `bytes`, which must not be empty.
Utf8Char first_utf8_char(std::string_view bytes);

}  // namespace netzwach::report
