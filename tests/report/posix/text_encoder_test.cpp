/*
 * Checks how UTF-8 text is turned into the character set an encoder is made for: umlauts are spelt
 * out where the set lacks them and kept where it has them.
 */
#include "platform/posix/posix_text_encoder.h"

#include <gtest/gtest.h>

namespace netzwach::posix {
namespace {

TEST(TextEncoder, SetWithoutUmlautsGetsThemSpeltOut) {
  // The name glibc gives plain ASCII in the C locale.
  PosixTextEncoder ascii("ANSI_X3.4-1968");
  EXPECT_FALSE(ascii.takes_utf8());
  EXPECT_EQ(ascii.encode("Stromausfälle: Zeiträume über Größe, Ärger, Öl, Übel"),
            "Stromausfaelle: Zeitraeume ueber Groesse, Aerger, Oel, Uebel");
  // What German has no spelling for is transliterated, or at worst a "?".
  EXPECT_EQ(ascii.encode("07:58–17:31 „x“"), "07:58-17:31 ,,x\"");
  EXPECT_EQ(ascii.encode("☺"), "?");
}

TEST(TextEncoder, SetWithUmlautsKeepsThem) {
  PosixTextEncoder latin("ISO-8859-1");
  // One byte for each umlaut, where UTF-8 has two.
  EXPECT_EQ(latin.encode("Stromausfälle ß"), "Stromausf\xE4lle \xDF");
  PosixTextEncoder utf8("UTF-8");
  EXPECT_TRUE(utf8.takes_utf8());
  EXPECT_EQ(utf8.encode("ausfälle"), "ausfälle");
}

}  // namespace
}  // namespace netzwach::posix
