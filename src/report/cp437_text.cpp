#include "report/cp437_text.h"

#include <iconv.h>

#include <array>
#include <cstdint>

#include "report/utf8_char.h"

namespace netzwach::report {

namespace {

using Table = std::array<std::string, 256>;

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// What the PC's display shows for the bytes that iconv takes as control characters.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kDeleteGlyph = 0x2302;

Table make_table() {
  Table table;
  for (std::size_t byte = 0; byte < 0x80; ++byte) {
    if (byte < 0x20) {
      append_utf8(table[byte], kControlGlyphs[byte]);
    } else if (byte == 0x7F) {
      append_utf8(table[byte], kDeleteGlyph);
    } else {
      table[byte].assign(1, static_cast<char>(byte));
    }
  }
  iconv_t cd = iconv_open("UTF-8", "CP437");
  // iconv_open's failure value is (iconv_t)-1.
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
    char in = static_cast<char>(byte);
    std::string glyph(8, '\0');
    char* in_ptr = &in;
    char* out_ptr = glyph.data();
    std::size_t in_left = 1;
    std::size_t out_left = glyph.size();
    const bool converted = cd != failed && iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) !=
                                               static_cast<std::size_t>(-1);
    glyph.resize(converted ? static_cast<std::size_t>(out_ptr - glyph.data()) : 0);
    table[byte].swap(glyph);
    if (table[byte].empty()) {
      table[byte].push_back('?');
    }
  }
  if (cd != failed) {
    iconv_close(cd);
  }
  return table;
}

const Table& cp437_table() {
  static const Table table = make_table();
  return table;
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes) {
  const Table& table = cp437_table();
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    out += table[static_cast<unsigned char>(c)];
  }
  return out;
}

std::string printable_name(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const Utf8Char c = first_utf8_char(name);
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
