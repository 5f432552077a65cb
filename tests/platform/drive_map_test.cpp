#include "platform/drive_map.h"

#include <gtest/gtest.h>

namespace netzwach::platform {
namespace {

const DriveMap& drives() {
  static const DriveMap map(
      {"HOME=/root", "NETZWACH_DRIVE_A=/media/stick", "NETZWACH_DRIVE_C=/srv/c/",
       "NETZWACH_DRIVE_D=", "NETZWACH_DRIVE_EF=/wrong", "netzwach_drive_g=/wrong",
       "NETZWACH_DRIVE_H=/first", "NETZWACH_DRIVE_H=/second"});
  return map;
}

TEST(DriveMap, KnowsOnlyDrivesWithADirectory) {
  EXPECT_EQ(drives().directory('a'), "/media/stick");
  EXPECT_EQ(drives().directory('A'), "/media/stick");
  EXPECT_EQ(drives().directory('B'), std::nullopt);
  EXPECT_EQ(drives().directory('D'), std::nullopt) << "an empty variable maps nothing";
  EXPECT_EQ(drives().directory('1'), std::nullopt);
  EXPECT_EQ(DriveMap().directory('A'), std::nullopt);
}

TEST(DriveLetterOf, TakesALetterAndAColonOnly) {
  EXPECT_EQ(drive_letter_of("a:x"), 'a');
  EXPECT_EQ(drive_letter_of("Z:"), 'Z');
  EXPECT_EQ(drive_letter_of("a"), std::nullopt);
  EXPECT_EQ(drive_letter_of(":x"), std::nullopt);
  EXPECT_EQ(drive_letter_of("ab:"), std::nullopt);
  EXPECT_EQ(drive_letter_of("@:"), std::nullopt);
}

}  // namespace
}  // namespace netzwach::platform
