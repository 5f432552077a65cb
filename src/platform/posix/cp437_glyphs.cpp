#include "platform/posix/cp437_glyphs.h"

#include <iconv.h>

namespace netzwach::posix {
namespace {

// iconv maps the bytes below 0x20 and 0x7F to control characters; the display shows glyphs.
constexpr std::array<const char*, 32> kLowGlyphs{
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

std::string convert(iconv_t converter, uint8_t byte) {
  char in = static_cast<char>(byte);
  char out[8] = {};
  char* in_ptr = &in;
  char* out_ptr = out;
  size_t in_left = 1;
  size_t out_left = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
    return "?";
  }
  return std::string(out, sizeof out - out_left);
}

}  // namespace

GlyphTable make_cp437_glyphs() {
  GlyphTable table;
  for (unsigned byte = 0; byte < 32; ++byte) {
    table[byte] = kLowGlyphs[byte];
  }
  for (unsigned byte = 32; byte < 127; ++byte) {
    table[byte] = std::string(1, static_cast<char>(byte));
  }
  table[127] = "⌂";
  iconv_t converter = iconv_open("UTF-8", "CP437");
  for (unsigned byte = 128; byte < 256; ++byte) {
    table[byte] = converter == reinterpret_cast<iconv_t>(-1)
                      ? std::string("?")
                      : convert(converter, static_cast<uint8_t>(byte));
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) {
    iconv_close(converter);
  }
  return table;
}

}  // namespace netzwach::posix
