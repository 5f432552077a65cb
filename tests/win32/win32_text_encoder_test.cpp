#include "platform/win32/win32_text_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace netzwach::win32 {
namespace {

struct EncodeCase {
  const char* what;
  unsigned code_page;
  const char* utf8;
  std::string bytes;
};

class Win32TextEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Win32TextEncoding, GivesTheCodePagesBytes) {
  Win32TextEncoder encoder(GetParam().code_page);
  EXPECT_EQ(encoder.encode(GetParam().utf8), GetParam().bytes);
  EXPECT_EQ(encoder.takes_utf8(), GetParam().code_page == 65001);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, Win32TextEncoding,
    ::testing::Values(
        // The console's default in Germany: umlauts and ß are its own, the euro it lacks.
        EncodeCase{"Oem437Umlauts", 437, "Größe Übertrag",
                   "Gr\x94\xE1"
                   "e \x9A"
                   "bertrag"},
        EncodeCase{"Oem850Accents", 850, "Café É", "Caf\x82 \x90"},
        EncodeCase{"Ansi1252Euro", 1252, "Größe 5 €",
                   "Gr\xF6\xDF"
                   "e 5 \x80"},
        // Without umlauts German spells them out, before any similar-looking letter.
        EncodeCase{"AsciiSpellsUmlautsOut", 20127, "Größe Änderung", "Groesse Aenderung"},
        EncodeCase{"AsciiLacksTheSnowman", 20127, "a\u2603b", "a?b"},
        EncodeCase{"Utf8IsCopied", 65001, "Größe €", "Größe €"},
        EncodeCase{"PlainTextPasses", 437, "Summe 12:34\n", "Summe 12:34\n"},
        // A sequence cut short at the end of the text is no character of any page.
        EncodeCase{"CutSequenceIsAQuestionMark", 437, "ab\xC3", "ab?"}),
    ::netzwach::testing::NameByWhat());

TEST(Win32TextEncoder, TakesTheConsolesCodePage) {
  // The tests run on a console, whose output code page is a real one.
  EXPECT_NE(Win32TextEncoder::console_code_page(), 0U);
}

}  // namespace
}  // namespace netzwach::win32
