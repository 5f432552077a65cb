#include "platform/utf8_characters.h"

#include <algorithm>
#include <array>

namespace netzwach::platform {

std::size_t utf8_length_of_lead(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if (lead < 0xC2) {
    return 0;
  }
  if (lead < 0xE0) {
    return 2;
  }
  if (lead < 0xF0) {
    return 3;
  }
  return lead < 0xF5 ? 4 : 0;
}

Utf8Char first_utf8_char(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = utf8_length_of_lead(lead);
  if (length == 1) {
    return Utf8Char{1, lead};
  }
  if (length == 0 || bytes.size() < length) {
    return {};
  }
  // The lead byte's own bits: five, four or three.
  char32_t code = lead & (0x7FU >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (next & 0x3FU);
  }
  static constexpr std::array<char32_t, 5> kShortest = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return Utf8Char{length, code};
}

namespace {

// Whether `next` may stand at `index` (from 1) of a character that `lead` begins: the second
// byte's range is narrower after E0, ED, F0 and F4, so that no overlong form, surrogate or
// code point beyond U+10FFFF is begun.
bool continues(unsigned char lead, std::size_t index, unsigned char next) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (index == 1) {
    low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : low;
    high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : high;
  }
  return next >= low && next <= high;
}

// The bytes at the start of `bytes` (not empty) that a conversion takes as one character: a
// valid character whole; else its lead and the bytes that go on as a valid one would (what is
// left of one cut short), so that a byte that begins the next character is never swallowed;
// a byte that begins none alone.
std::size_t taken_as_one(std::string_view bytes) {
  const Utf8Char character = first_utf8_char(bytes);
  if (character.length != 0) {
    return character.length;
  }
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = std::min(utf8_length_of_lead(lead), bytes.size());
  std::size_t taken = 1;
  while (taken < length && continues(lead, taken, static_cast<unsigned char>(bytes[taken]))) {
    ++taken;
  }
  return taken;
}

}  // namespace

void encode_characters(std::string_view utf8, std::string& out,
                       const std::function<void(std::string_view, std::string&)>& convert) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t plain = at;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) {
      ++plain;
    }
    out.append(utf8, at, plain - at);
    if (plain == utf8.size()) {
      break;
    }
    const std::size_t taken = taken_as_one(utf8.substr(plain));
    convert(utf8.substr(plain, taken), out);
    at = plain + taken;
  }
}

}  // namespace netzwach::platform
