#include "platform/win32/win32_path_style.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace netzwach::win32 {
namespace {

// A machine with drives C: and A: (empty or not) and nothing else, so that the table does not
// depend on the drives of the machine it runs on.
class KnownDrives final : public Win32PathStyle {
 protected:
  bool drive_exists(char letter) const override {
    return letter == 'a' || letter == 'A' || letter == 'c' || letter == 'C';
  }
};

const platform::DriveMap& drives() {
  static const platform::DriveMap map({"NETZWACH_DRIVE_B=D:\\Stick", "NETZWACH_DRIVE_C=E:\\c\\"});
  return map;
}

struct DosNameCase {
  const char* what;
  std::string_view dos_name;
  std::optional<std::string> path;
};

class FromDosName : public ::testing::TestWithParam<DosNameCase> {};

TEST_P(FromDosName, KeepsWindowsNamesAndTakesTheMapFirst) {
  EXPECT_EQ(KnownDrives().from_dos_name(GetParam().dos_name, drives()), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FromDosName,
    ::testing::Values(DosNameCase{"Plain", "NETZWACH.DAT", "NETZWACH.DAT"},
                      DosNameCase{"BackslashesStay", "sub\\f.txt", "sub\\f.txt"},
                      DosNameCase{"RealDriveA", "a:\\NETZWACH.DAT", "a:\\NETZWACH.DAT"},
                      DosNameCase{"RealDriveRelative", "A:NETZWACH.DAT", "A:NETZWACH.DAT"},
                      DosNameCase{"MappedDrive", "b:\\NETZWACH.DAT", "D:\\Stick\\NETZWACH.DAT"},
                      DosNameCase{"MappedDriveRelative", "B:x", "D:\\Stick\\x"},
                      DosNameCase{"MappedDriveRoot", "b:\\", "D:\\Stick"},
                      DosNameCase{"MappedOverridesARealOne", "c:\\x", "E:\\c\\x"},
                      DosNameCase{"MissingDrive", "q:\\x", std::nullopt},
                      DosNameCase{"NoDriveLetter", "1:x", "1:x"}),
    ::netzwach::testing::NameByWhat());

struct PartsCase {
  const char* what;
  std::string_view path;
  std::string directory;
  std::string last;
  bool absolute;
};

class PathParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PathParts, SplitAtEitherSlash) {
  const Win32PathStyle style;
  EXPECT_EQ(style.directory_of(GetParam().path), GetParam().directory);
  EXPECT_EQ(style.last_part_of(GetParam().path), GetParam().last);
  EXPECT_EQ(style.is_absolute(GetParam().path), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathParts,
    ::testing::Values(PartsCase{"Bare", "f.txt", "", "f.txt", false},
                      PartsCase{"InAFolder", "C:\\d\\f.txt", "C:\\d", "f.txt", true},
                      PartsCase{"InTheRoot", "C:\\f.txt", "C:\\", "f.txt", true},
                      PartsCase{"ForwardSlash", "C:/d/f.txt", "C:/d", "f.txt", true},
                      PartsCase{"DriveRelative", "C:f.txt", "C:", "f.txt", false},
                      PartsCase{"RootOfTheCurrentDrive", "\\f.txt", "\\", "f.txt", false},
                      PartsCase{"Share", "\\\\srv\\share\\f.txt", "\\\\srv\\share\\", "f.txt",
                                true},
                      PartsCase{"Relative", "d\\f.txt", "d", "f.txt", false}),
    ::netzwach::testing::NameByWhat());

TEST(Win32PathStyle, JoinsWithABackslashWhereNoneStands) {
  const Win32PathStyle style;
  EXPECT_EQ(style.join("C:\\d", "f"), "C:\\d\\f");
  EXPECT_EQ(style.join("C:\\d\\", "f"), "C:\\d\\f");
  EXPECT_EQ(style.join("C:", "f"), "C:f");
  EXPECT_EQ(style.join("", "f"), "f");
  EXPECT_TRUE(style.is_separator('/'));
  EXPECT_TRUE(style.is_separator('\\'));
  EXPECT_FALSE(style.is_separator(':'));
  EXPECT_EQ(style.program_file("netzwach-cmd"), "netzwach-cmd.exe");
}

TEST(Win32PathStyle, NormalisesDotsAndSlashes) {
  const Win32PathStyle style;
  EXPECT_EQ(style.normalised("C:\\a\\.\\b\\..\\f.txt"), "C:\\a\\f.txt");
  EXPECT_EQ(style.normalised("C:/a//f.txt"), "C:\\a\\f.txt");
  EXPECT_EQ(style.normalised("C:\\..\\f.txt"), "C:\\f.txt");
  EXPECT_EQ(style.normalised("..\\a\\..\\f"), "..\\f");
}

TEST(Win32PathStyle, FindsTheRealDrivesOfThisMachine) {
  // Every Windows (and wine) has a C: drive; a letter with no drive is none.
  const platform::DriveMap no_map;
  const Win32PathStyle style;
  EXPECT_EQ(style.from_dos_name("C:\\x", no_map), "C:\\x");
}

}  // namespace
}  // namespace netzwach::win32
