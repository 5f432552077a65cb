/*
 * Pins down the limits of Text as a byte string: its maximum length, bytes that C strings cannot
 * carry, prefixes and exact comparison.
 */
#include "services/text.h"

#include <gtest/gtest.h>

#include <string>

#include "raised_by.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

using testing::raised_by;

TEST(Text, JoinUpToTheLimitWorksOneMoreRaisesIllegalFunctionCall) {
  const Text half(std::string(16384, 'a'));
  const Text rest(std::string(Text::kMaxLength - 16384, 'b'));
  EXPECT_EQ(join(half, rest).length(), Text::kMaxLength);
  // The inner join is still within the limit, so the error comes from the outer one, which would
  // be one byte too long.
  EXPECT_EQ(raised_by([&] { join(half, join(rest, Text("c"))); }), error::kIllegalFunctionCall);
  EXPECT_EQ(raised_by([] { Text(std::string(Text::kMaxLength + 1, 'x')); }),
            error::kIllegalFunctionCall);
}

TEST(Text, JoinKeepsEveryByteValue) {
  // The explicit length keeps the bytes from the NUL on, which a plain literal would lose.
  const Text left(std::string("a\0b", 3));
  const Text right(std::string("\x1A\xFF", 2));
  EXPECT_EQ(join(left, right).bytes(), std::string("a\0b\x1A\xFF", 5));
  EXPECT_EQ(left.length(), 3u);  // operands are left as they were
}

TEST(Text, FirstCharacters) {
  const Text nineteen("01-09-2005 07:05:03");
  EXPECT_EQ(nineteen.first(16).bytes(), "01-09-2005 07:05");
  // Ten characters are fewer than 16, so the text comes back whole and unpadded.
  EXPECT_EQ(Text("01-09-2005").first(16).bytes(), "01-09-2005");
  EXPECT_TRUE(nineteen.first(0).empty());
}

TEST(Text, EqualityIsExact) {
  const Text stamp("01-09-2005 07:05");
  EXPECT_EQ(stamp, Text("01-09-2005 07:05"));
  EXPECT_NE(stamp, Text());
  EXPECT_EQ(Text(), Text(""));
  EXPECT_NE(Text("Aus"), Text("aus"));
  EXPECT_NE(Text("Aus"), Text("Aus "));
}

}  // namespace
}  // namespace netzwach
