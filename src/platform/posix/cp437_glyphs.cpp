#include "platform/posix/cp437_glyphs.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace netzwach::posix {
namespace {

// iconv maps the bytes below 0x20 and 0x7F to control characters; the display shows glyphs.
constexpr std::array<const char*, 32> kLowGlyphs{
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
constexpr const char* kDeleteGlyph = "⌂";

class Converter {
 public:
  Converter(const std::string& to, const char* from)
      : handle_(iconv_open((to + "//TRANSLIT").c_str(), from)) {}
  ~Converter() {
    if (usable()) {
      iconv_close(handle_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What cannot be converted at all is shown as a question mark.
  std::string operator()(std::string_view in) {
    if (!usable()) {
      return "?";
    }
    std::string input(in);
    char out[16] = {};
    char* in_ptr = input.data();
    char* out_ptr = out;
    size_t in_left = input.size();
    size_t out_left = sizeof out;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
        iconv(handle_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return "?";
    }
    return std::string(out, sizeof out - out_left);
  }

 private:
  // iconv_open fails with (iconv_t)-1.
  bool usable() const {
    return handle_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }
  iconv_t handle_;
};

bool is_utf8(const std::string& charset) {
  return charset == "UTF-8" || charset == "utf8" || charset == "UTF8";
}

}  // namespace

std::string terminal_charset() {
  setlocale(LC_CTYPE, "");
  std::string charset = nl_langinfo(CODESET);
  if (charset.empty() || charset == "ANSI_X3.4-1968") {
    return "UTF-8";
  }
  return charset;
}

GlyphTable make_cp437_glyphs(const std::string& charset) {
  GlyphTable table;
  for (unsigned byte = 32; byte < 127; ++byte) {
    table[byte] = std::string(1, static_cast<char>(byte));
  }
  Converter from_cp437(charset, "CP437");
  for (unsigned byte = 128; byte < 256; ++byte) {
    table[byte] = from_cp437(std::string(1, static_cast<char>(byte)));
  }
  if (is_utf8(charset)) {
    for (unsigned byte = 0; byte < 32; ++byte) {
      table[byte] = kLowGlyphs[byte];
    }
    table[127] = kDeleteGlyph;
    return table;
  }
  Converter from_utf8(charset, "UTF-8");
  for (unsigned byte = 0; byte < 32; ++byte) {
    table[byte] = from_utf8(kLowGlyphs[byte]);
  }
  table[127] = from_utf8(kDeleteGlyph);
  return table;
}

}  // namespace netzwach::posix
