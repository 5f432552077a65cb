#include "platform/posix/cp437_glyphs.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace netzwach::posix {
namespace {

const GlyphTable& glyphs() {
  static const GlyphTable table = make_cp437_glyphs("UTF-8");
  return table;
}

struct GlyphCase {
  uint8_t byte;
  std::string_view utf8;
};

class Cp437Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Glyphs, ShowsTheByteAsThePcDisplayDoes) {
  EXPECT_EQ(glyphs()[GetParam().byte], GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp437Glyphs,
    ::testing::Values(GlyphCase{0x81, "ü"}, GlyphCase{0x84, "ä"}, GlyphCase{0x94, "ö"},
                      GlyphCase{0x9A, "Ü"}, GlyphCase{0xE1, "ß"}, GlyphCase{0xDB, "█"},
                      GlyphCase{0xFF, "\u00A0"}, GlyphCase{0x9C, "£"}, GlyphCase{0xB0, "░"},
                      GlyphCase{0xFE, "■"}, GlyphCase{0x01, "☺"}, GlyphCase{0x1F, "▼"},
                      GlyphCase{0x7F, "⌂"}, GlyphCase{0x00, " "}, GlyphCase{0x20, " "},
                      GlyphCase{0x41, "A"}, GlyphCase{0x7E, "~"}),
    [](const ::testing::TestParamInfo<GlyphCase>& param) {
      return "byte_" + std::to_string(param.param.byte);
    });

TEST(Cp437GlyphTable, GivesEveryByteOnePrintableCharacter) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::string& glyph = glyphs()[byte];
    EXPECT_FALSE(glyph.empty()) << byte;
    EXPECT_TRUE(glyph != "?" || byte == '?') << "no glyph for " << byte;
    EXPECT_TRUE(std::none_of(glyph.begin(), glyph.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        << "no control byte reaches the terminal for " << byte;
  }
}

// The program's own table of the upper half gives what Debian's iconv gives for code page 437.
TEST(Cp437GlyphTable, UpperHalfIsWhatIconvMakesOfCodePage437) {
  const iconv_t handle = iconv_open("UTF-8", "CP437");
  ASSERT_NE(handle, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  for (unsigned byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* in_ptr = &in;
    char* out_ptr = out;
    size_t in_left = 1;
    size_t out_left = sizeof out;
    ASSERT_NE(iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1));
    EXPECT_EQ(glyphs()[byte], std::string(out, sizeof out - out_left)) << byte;
  }
  iconv_close(handle);
}

struct CharsetCase {
  const char* charset;
  uint8_t byte;
  std::string_view bytes;
};

class Cp437GlyphsInCharset : public ::testing::TestWithParam<CharsetCase> {};

// A terminal that is not UTF-8 gets its own bytes; what it lacks is transliterated.
TEST_P(Cp437GlyphsInCharset, AreTheCharsetsOwnBytes) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(make_cp437_glyphs(c.charset)[c.byte], c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp437GlyphsInCharset,
    ::testing::Values(CharsetCase{"ISO-8859-1", 0x84, "\xE4"},
                      CharsetCase{"ISO-8859-1", 0x81, "\xFC"},
                      CharsetCase{"ISO-8859-1", 0xE1, "\xDF"}, CharsetCase{"ISO-8859-1", 0x41, "A"},
                      CharsetCase{"ISO-8859-1", 0xDB, "?"},
                      CharsetCase{"ISO-8859-15", 0x9A, "\xDC"}, CharsetCase{"CP437", 0x84, "\x84"}),
    [](const ::testing::TestParamInfo<CharsetCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.charset)) {
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_');
      }
      return name + "_" + std::to_string(param.param.byte);
    });

TEST(TerminalCharset, TheCLocaleGetsUtf8) {
  const char* before = std::getenv("LC_ALL");
  const std::string kept = before != nullptr ? before : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(terminal_charset(), "UTF-8");
  if (before != nullptr) {
    setenv("LC_ALL", kept.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace netzwach::posix
