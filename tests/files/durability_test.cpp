#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "channel_fixture.h"

namespace netzwach {
namespace {

using testing::ChannelTest;

struct PowerCutCase {
  const char* what;
  std::optional<std::string> before;  ///< "F.TXT" before the open; nothing: missing
  std::string mode;
  bool closed;  ///< the channel was closed before the power went, else only written out
  std::optional<std::string> after;  ///< "F.TXT" after the power cut; nothing: missing
};

class PowerCut : public ChannelTest, public ::testing::WithParamInterface<PowerCutCase> {};

TEST_P(PowerCut, AClosedChannelsBytesSurvive) {
  const PowerCutCase& c = GetParam();
  if (c.before) {
    put("F.TXT", *c.before);
  }
  faulty_.start_power_tracking();
  open(c.mode, 1, "F.TXT");
  write_line(1, "new");
  if (c.closed) {
    channels_.close({1});
  } else {
    channels_.length(1);  // written out, in the page cache only
  }
  faulty_.cut_power();
  EXPECT_EQ(exists("F.TXT"), c.after.has_value()) << c.what;
  EXPECT_EQ(content("F.TXT"), c.after.value_or("")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PowerCut,
    ::testing::Values(PowerCutCase{"output, closed", "old\r\n", "O", true, "new\r\n"},
                      PowerCutCase{"output, not closed", "old\r\n", "O", false, "old\r\n"},
                      PowerCutCase{"append, closed", "old\r\n", "A", true, "old\r\nnew\r\n"},
                      PowerCutCase{"append, not closed", "old\r\n", "A", false, "old\r\n"},
                      PowerCutCase{"a new file, closed", std::nullopt, "O", true, "new\r\n"},
                      // The directory was synced at the creation, so the empty file stays.
                      PowerCutCase{"a new file, not closed", std::nullopt, "A", false, ""}),
    testing::CaseName());

TEST_F(ChannelTest, ARandomAccessCreationSurvivesAPowerCut) {
  faulty_.start_power_tracking();
  open("R", 1, "F.TXT");
  faulty_.cut_power();
  EXPECT_TRUE(exists("F.TXT"));
}

}  // namespace
}  // namespace netzwach
