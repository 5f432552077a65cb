#include "report/cp437_text.h"

#include <array>
#include <cstdint>

#include "format/cp437.h"
#include "platform/utf8_characters.h"

namespace netzwach::report {

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    out += cp437::glyph(static_cast<unsigned char>(c));
  }
  return out;
}

std::string printable_name(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const platform::Utf8Char c = platform::first_utf8_char(name);
    const bool control = c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0);
    if (c.length == 0 || control) {
      out.push_back('?');
    } else {
      out.append(name.substr(0, c.length));
    }
    name.remove_prefix(c.length == 0 ? 1 : c.length);
  }
  return out;
}

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) {
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return width;
}

}  // namespace netzwach::report
