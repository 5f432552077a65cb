#include "platform/utf8_characters.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace netzwach::platform {
namespace {

// UTF-8 as its definition writes a code point, for the answers the reader must agree with.
std::string encoded(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

// Every first byte has one answer, the same for the lead-byte reading, the decoder and the
// encoder's split: a byte that begins some character begins characters of one length, and
// one that begins none is no character, whatever follows it.
TEST(Utf8Characters, EveryFirstByteHasOneAnswer) {
  std::array<std::size_t, 256> length_by_lead{};
  std::array<std::string, 256> example_by_lead;
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) {
      continue;
    }
    const std::string bytes = encoded(code);
    const auto lead = static_cast<unsigned char>(bytes[0]);
    ASSERT_TRUE(length_by_lead[lead] == 0 || length_by_lead[lead] == bytes.size());
    length_by_lead[lead] = bytes.size();
    if (example_by_lead[lead].empty()) {
      example_by_lead[lead] = bytes;
    }
    const Utf8Char read = first_utf8_char(bytes);
    if (read.length != bytes.size() || read.code != code) {
      FAIL() << "U+" << std::hex << static_cast<uint32_t>(code) << " read as " << read.length
             << " bytes, U+" << static_cast<uint32_t>(read.code);
    }
  }
  for (int value = 0; value < 256; ++value) {
    const auto lead = static_cast<unsigned char>(value);
    SCOPED_TRACE(value);
    EXPECT_EQ(utf8_length_of_lead(lead), length_by_lead[lead]);
    // What follows cannot make a character of a byte that begins none.
    const std::string with_continuations = std::string(1, static_cast<char>(lead)) + "\x80\x80\x80";
    if (length_by_lead[lead] == 0) {
      EXPECT_EQ(first_utf8_char(with_continuations).length, 0U);
    }
    // The encoder hands on a character that begins with it as a whole, and a byte that begins
    // none alone.
    const std::string text = lead < 0x80                 ? std::string()
                             : length_by_lead[lead] == 0 ? std::string(1, static_cast<char>(lead))
                                                         : example_by_lead[lead];
    if (!text.empty()) {
      std::vector<std::string> handed;
      std::string out;
      encode_characters(text + "x", out, [&handed](std::string_view piece, std::string& into) {
        handed.emplace_back(piece);
        into += '#';
      });
      EXPECT_EQ(handed, std::vector<std::string>{text});
      EXPECT_EQ(out, "#x");
    }
  }
}

// A character cut short by the next one loses only itself: what follows it is read on its own.
// What is left of one at the very end is handed on as one.
TEST(Utf8Characters, ACharacterCutShortSwallowsNothingAfterIt) {
  struct Case {
    std::string_view text;
    std::vector<std::string> handed;
    std::string out;
  };
  for (const Case& c : {
           Case{"Gr\xC3x", {"\xC3"}, "Gr#x"},
           Case{"\xE2\x82x\xC3\xA4", {"\xE2\x82", "\xC3\xA4"}, "#x#"},
           Case{"\xF0\x9F\x98\xC3\xA4", {"\xF0\x9F\x98", "\xC3\xA4"}, "##"},
           Case{"\xE0\x80\x80", {"\xE0", "\x80", "\x80"}, "###"},
           Case{"a\xE2\x82", {"\xE2\x82"}, "a#"},
       }) {
    std::vector<std::string> handed;
    std::string out;
    encode_characters(c.text, out, [&handed](std::string_view piece, std::string& into) {
      handed.emplace_back(piece);
      into += '#';
    });
    EXPECT_EQ(handed, c.handed) << ::testing::PrintToString(c.text);
    EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.text);
  }
}

// What the reader turns down: the forms no encoder writes.
TEST(Utf8Characters, OverlongFormsSurrogatesAndCutsAreNoCharacters) {
  for (const std::string_view bytes :
       {std::string_view("\xC0\xAF"), std::string_view("\xE0\x80\xAF"),
        std::string_view("\xF0\x80\x80\xAF"), std::string_view("\xED\xA0\x80"),
        std::string_view("\xF4\x90\x80\x80"), std::string_view("\xE2\x82"),
        std::string_view("\xC3"
                         "a")}) {
    EXPECT_EQ(first_utf8_char(bytes).length, 0U) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace netzwach::platform
