// The channels on a POSIX file system: names of another case are other files, and a
// symbolic link is one more name of the file it points to.
#include <gtest/gtest.h>

#include <filesystem>

#include "open_table.h"

namespace netzwach::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Name, OpenTable,
    ::testing::Values(OpenCase{
        "names are not made upper case", {}, "I", 1, "f.txt", -1, error::kFileNotFound, kOld}),
    CaseName());

TEST_F(ChannelTest, TheSameFileThroughASymbolicLinkIsHeld) {
  put("F.TXT", "x");
  std::filesystem::create_symlink(dir_ / "F.TXT", dir_ / "SOFT.TXT");
  open("I", 1, "F.TXT");
  EXPECT_EQ(raised_by([&] { open("A", 2, "SOFT.TXT"); }), error::kFileAlreadyOpen);
}

}  // namespace
}  // namespace netzwach::testing
