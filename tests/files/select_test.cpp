#include <gtest/gtest.h>

#include <string>

#include "channel_fixture.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::raised_by;

enum class Statement { Write, Read };

struct SelectCase {
  const char* what;
  Statement statement;
  std::string mode;  ///< of channel 1 on "F.TXT"
  int selected;
  MessageNumber raised;
};

class Select : public ChannelTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(Select, ChecksTheChannel) {
  const SelectCase& c = GetParam();
  put("F.TXT", "x\r\n");
  open(c.mode, 1, "F.TXT");
  const bool writes = c.statement == Statement::Write;
  EXPECT_EQ(raised_by([&] {
              writes ? channels_.select_output(c.selected) : channels_.select_input(c.selected);
            }),
            c.raised)
      << c.what;
  if (c.raised != 0) {
    Text line;
    EXPECT_EQ(
        raised_by([&] { writes ? channels_.write_line(Text("y")) : channels_.read_line(line); }),
        error::kBadFileNameOrNumber)
        << c.what << ": a failed select leaves no statement under way";
  }
}

constexpr Statement kWrite = Statement::Write;
constexpr Statement kRead = Statement::Read;

INSTANTIATE_TEST_SUITE_P(
    ForOutput, Select,
    ::testing::Values(SelectCase{"output", kWrite, "O", 1, 0},
                      SelectCase{"append", kWrite, "A", 1, 0},
                      SelectCase{"an input channel", kWrite, "I", 1, error::kBadFileMode},
                      SelectCase{"a random-access channel", kWrite, "R", 1, error::kBadFileMode},
                      SelectCase{"a channel not open", kWrite, "O", 2, error::kBadFileNameOrNumber},
                      SelectCase{"channel 0", kWrite, "O", 0, error::kBadFileNameOrNumber},
                      SelectCase{"channel 256", kWrite, "O", 256, error::kBadFileNameOrNumber}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    ForInput, Select,
    ::testing::Values(SelectCase{"input", kRead, "I", 1, 0},
                      SelectCase{"an output channel", kRead, "O", 1, error::kInputPastEnd},
                      SelectCase{"an append channel", kRead, "A", 1, error::kInputPastEnd},
                      SelectCase{"a random-access channel", kRead, "R", 1, error::kBadFileMode},
                      SelectCase{"a channel not open", kRead, "I", 2, error::kBadFileNameOrNumber},
                      SelectCase{"channel 0", kRead, "I", 0, error::kBadFileNameOrNumber},
                      SelectCase{"channel 300", kRead, "I", 300, error::kBadFileNameOrNumber}),
    testing::CaseName());

}  // namespace
}  // namespace netzwach
