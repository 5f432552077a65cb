#include "platform/drive_map.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace netzwach::platform {
namespace {

const DriveMap& drives() {
  static const DriveMap map(
      {"HOME=/root", "NETZWACH_DRIVE_A=/media/stick", "NETZWACH_DRIVE_C=/srv/c/",
       "NETZWACH_DRIVE_D=", "NETZWACH_DRIVE_EF=/wrong", "netzwach_drive_g=/wrong",
       "NETZWACH_DRIVE_H=/first", "NETZWACH_DRIVE_H=/second"});
  return map;
}

struct NameCase {
  std::string_view dos_name;
  std::optional<std::string> path;
};

class TranslateDosName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TranslateDosName, GivesThePathOnThisMachine) {
  EXPECT_EQ(translate_dos_name(GetParam().dos_name, drives()), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslateDosName,
    ::testing::Values(NameCase{"NETZWACH.DAT", "NETZWACH.DAT"},
                      NameCase{"a:\\NETZWACH.DAT", "/media/stick/NETZWACH.DAT"},
                      NameCase{"A:\\NETZWACH.DAT", "/media/stick/NETZWACH.DAT"},
                      NameCase{"a:NETZWACH.DAT", "/media/stick/NETZWACH.DAT"},
                      NameCase{"a:/NETZWACH.DAT", "/media/stick/NETZWACH.DAT"},
                      NameCase{"a:\\\\x", "/media/stick/x"}, NameCase{"a:", "/media/stick/"},
                      NameCase{"a:\\", "/media/stick/"},
                      NameCase{"a:\\sub\\NETZWACH.DAT", "/media/stick/sub/NETZWACH.DAT"},
                      NameCase{"c:\\x", "/srv/c/x"}, NameCase{"sub\\f.txt", "sub/f.txt"},
                      NameCase{"\\root\\f", "/root/f"}, NameCase{"", ""}, NameCase{"1:x", "1:x"},
                      NameCase{"h:x", "/first/x"}, NameCase{"b:\\x", std::nullopt},
                      NameCase{"d:\\x", std::nullopt}, NameCase{"e:x", std::nullopt},
                      NameCase{"g:x", std::nullopt}),
    [](const auto& param_info) {
      return netzwach::testing::bytes_name(param_info.param.dos_name);
    });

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
