// A full disk ends a channel part-way through its bytes. What did reach the file by then is
// all there is of the record on disk, so it must not be left in the page cache for a power cut
// to take.
#include <gtest/gtest.h>

#include <string>

#include "channel_fixture.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::raised_by;

TEST_F(ChannelTest, WhatReachedTheFileBeforeAFullDiskSurvivesAPowerCut) {
  faulty_.start_power_tracking();
  open("O", 1, "F.TXT");
  // The line fills the channel's buffer, so its first write-out comes before the line ends;
  // the disk takes 300 of those bytes.
  faulty_.cut_write(1, 300);
  EXPECT_EQ(raised_by([this] { write_line(1, std::string(600, 'x')); }), error::kDiskFull);
  EXPECT_FALSE(channels_.any_open());
  faulty_.cut_power();
  EXPECT_EQ(content("F.TXT"), std::string(300, 'x'));
}

}  // namespace
}  // namespace netzwach
