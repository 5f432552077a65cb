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
    // A byte that begins no character is handed on alone.
    const std::size_t length =
        std::max<std::size_t>(utf8_length_of_lead(static_cast<unsigned char>(utf8[plain])), 1);
    const std::size_t taken = std::min(length, utf8.size() - plain);
    convert(utf8.substr(plain, taken), out);
    at = plain + taken;
  }
}

}  // namespace netzwach::platform
