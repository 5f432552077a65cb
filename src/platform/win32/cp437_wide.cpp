#include "platform/win32/cp437_wide.h"

#include <string_view>

namespace netzwach::win32 {
namespace {

// What the PC display shows for each byte of code page 437, the glyphs of the bytes below
// 0x20 and of 0x7F included; Windows' own code page 437 gives those as control characters.
constexpr std::u16string_view kGlyphs =
    u" \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B"
    u"\u263C"  // 0x00
    u"\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194"
    u"\u25B2\u25BC"           // 0x10
    u" !\"#$%&'()*+,-./"      // 0x20
    u"0123456789:;<=>?"       // 0x30
    u"@ABCDEFGHIJKLMNO"       // 0x40
    u"PQRSTUVWXYZ[\\]^_"      // 0x50
    u"`abcdefghijklmno"       // 0x60
    u"pqrstuvwxyz{|}~\u2302"  // 0x70
    u"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC"
    u"\u00C4\u00C5"  // 0x80
    u"\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5"
    u"\u20A7\u0192"  // 0x90
    u"\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1"
    u"\u00AB\u00BB"  // 0xA0
    u"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C"
    u"\u255B\u2510"  // 0xB0
    u"\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550"
    u"\u256C\u2567"  // 0xC0
    u"\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C"
    u"\u2590\u2580"  // 0xD0
    u"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6"
    u"\u03B5\u2229"  // 0xE0
    u"\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2"
    u"\u25A0\u00A0"  // 0xF0
    ;
static_assert(kGlyphs.size() == 256);

}  // namespace

wchar_t cp437_to_wide(uint8_t byte) {
  return static_cast<wchar_t>(kGlyphs[byte]);
}

std::wstring cp437_to_wide(std::string_view bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (const char byte : bytes) {
    wide.push_back(cp437_to_wide(static_cast<uint8_t>(byte)));
  }
  return wide;
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string bytes;
  for (const wchar_t wide : widen(utf8)) {
    if (wide < 0x80) {
      bytes.push_back(static_cast<char>(wide));
      continue;
    }
    const std::size_t found = kGlyphs.find(static_cast<char16_t>(wide), 0x80);
    bytes.push_back(found == std::u16string_view::npos ? '?' : static_cast<char>(found));
  }
  return bytes;
}

}  // namespace netzwach::win32
