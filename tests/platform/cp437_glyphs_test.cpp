#include "platform/posix/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "case_name.h"

namespace netzwach::posix {
namespace {

const GlyphTable& glyphs() {
  static const GlyphTable table = make_cp437_glyphs();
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

constexpr auto kCp437GlyphsNames = [](const auto& param_info) {
  return "Byte" +
         netzwach::testing::bytes_name(std::string(1, static_cast<char>(param_info.param.byte)));
};

INSTANTIATE_TEST_SUITE_P(Table, Cp437Glyphs,
                         ::testing::Values(GlyphCase{0x81, "ü"}, GlyphCase{0x84, "ä"},
                                           GlyphCase{0x94, "ö"}, GlyphCase{0x9A, "Ü"},
                                           GlyphCase{0xE1, "ß"}, GlyphCase{0xDB, "█"},
                                           GlyphCase{0xFF, "\u00A0"}, GlyphCase{0x01, "☺"},
                                           GlyphCase{0x1F, "▼"}, GlyphCase{0x7F, "⌂"},
                                           GlyphCase{0x00, " "}, GlyphCase{0x20, " "},
                                           GlyphCase{0x41, "A"}, GlyphCase{0x7E, "~"}),
                         kCp437GlyphsNames);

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

}  // namespace
}  // namespace netzwach::posix
