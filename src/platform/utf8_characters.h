#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace netzwach::platform {

/// The length of the character that `lead` begins, by that byte alone: 1 for a 7-bit byte, 2
/// to 4 for the lead bytes C2 to F4; 0 for a byte that begins no character (a continuation
/// byte, C0 and C1, which only begin overlong forms, and F5 to FF, which lie beyond U+10FFFF).
std::size_t utf8_length_of_lead(unsigned char lead);

/// One character of UTF-8 text.
struct Utf8Char {
  /// Its bytes; 0 when no valid character begins there (a stray byte, a character cut short,
  /// an overlong form, a surrogate or a code point beyond U+10FFFF).
  std::size_t length = 0;
  char32_t code = 0;
};

/// The character at the start of `bytes`, which must not be empty.
Utf8Char first_utf8_char(std::string_view bytes);

/// Turns a text written in UTF-8 into another character set one character at a time: runs of
/// 7-bit text are appended to `out` as they are, every other character (its whole sequence, or
/// what is left of one cut short, up to the byte that does not go on with it; a byte that begins
/// none, alone) is handed to `convert`, which appends its bytes in that set.
void encode_characters(std::string_view utf8, std::string& out,
                       const std::function<void(std::string_view, std::string&)>& convert);

}  // namespace netzwach::platform
