/*
 * Checks how DOS names turn into Linux paths and how such paths are split, joined and normalised.
 * The translation goes through one drive map, built from environment-style strings and shared by
 * all cases of its table. The other methods take only the path itself, and all results are
 * compared as text, so none of the drives or files named here has to exist.
 */
#include "platform/posix/posix_path_style.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace netzwach::posix {
namespace {

// Built on first use and then shared. Besides two good entries it holds ones that must give no
// drive: an empty path, two letters instead of one, a variable name in small letters. H stands
// twice, and the first entry counts.
const platform::DriveMap& drives() {
  static const platform::DriveMap map(
      {"HOME=/root", "NETZWACH_DRIVE_A=/media/stick", "NETZWACH_DRIVE_C=/srv/c/",
       "NETZWACH_DRIVE_D=", "NETZWACH_DRIVE_EF=/wrong", "netzwach_drive_g=/wrong",
       "NETZWACH_DRIVE_H=/first", "NETZWACH_DRIVE_H=/second"});
  return map;
}

// A path of nullopt means that the name asks for a drive the map does not have, which differs from
// an empty path.
struct NameCase {
  std::string_view dos_name;
  std::optional<std::string> path;
};

class TranslateDosName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TranslateDosName, GivesThePathOnThisMachine) {
  EXPECT_EQ(PosixPathStyle().from_dos_name(GetParam().dos_name, drives()), GetParam().path);
}

// Separators after the colon are swallowed, so "a:x", "a:\x" and "a:\\x" all start at the drive's
// directory, and the slash ending C's entry is not doubled. "1:x" has no drive letter and stays as
// it is.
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
      // Test names may hold only letters, digits and underscores, so names with colons and
      // backslashes cannot be used directly.
      return netzwach::testing::bytes_name(param_info.param.dos_name);
    });

// How a path is taken apart: the parts the copy and the file layer build their names from.
struct PartsCase {
  std::string_view path;
  std::string_view directory;
  std::string_view last_part;
  bool absolute;
};

class PathParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PathParts, AreTheDirectoryAndTheLastPart) {
  const PosixPathStyle paths;
  const PartsCase& c = GetParam();
  // The separator between the parts belongs to neither, except that "/f" keeps "/" as its
  // directory. A path ending in a separator has an empty last part.
  EXPECT_EQ(paths.directory_of(c.path), c.directory);
  EXPECT_EQ(paths.last_part_of(c.path), c.last_part);
  EXPECT_EQ(paths.is_absolute(c.path), c.absolute);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathParts,
    ::testing::Values(PartsCase{"NETZWACH.BCK", "", "NETZWACH.BCK", false},
                      PartsCase{"sub/f.txt", "sub", "f.txt", false},
                      PartsCase{"/f", "/", "f", true},
                      PartsCase{"/media/stick/NETZWACH.DAT", "/media/stick", "NETZWACH.DAT", true},
                      PartsCase{"/media/stick/", "/media/stick", "", true},
                      PartsCase{"", "", "", false}),
    [](const auto& param_info) { return netzwach::testing::bytes_name(param_info.param.path); });

TEST(PathJoin, PutsOneSeparatorBetweenAndNoneBeforeARelativeName) {
  const PosixPathStyle paths;
  EXPECT_EQ(paths.join("/media/stick", "NETZWACH.DAT"), "/media/stick/NETZWACH.DAT");
  EXPECT_EQ(paths.join("/media/stick/", "NETZWACH.DAT"), "/media/stick/NETZWACH.DAT");
  EXPECT_EQ(paths.join("/", "f"), "/f");
  EXPECT_EQ(paths.join("", "NETZWACH.BCK"), "NETZWACH.BCK") << "no directory: the current one";
  // Taking a path apart and joining it again must give the same path.
  EXPECT_EQ(paths.join(paths.directory_of("sub/f.txt"), paths.last_part_of("sub/f.txt")),
            "sub/f.txt");
}

TEST(PathNormalised, ResolvesDotPartsSoThatTwoNamesOfOnePlaceCompareEqual) {
  const PosixPathStyle paths;
  // The "." drops out and "b/.." cancels itself, which leaves /a/NETZWACH.DAT.
  EXPECT_EQ(paths.normalised("/a/./b/../NETZWACH.DAT"), "/a/NETZWACH.DAT");
  EXPECT_EQ(paths.normalised("/a//b"), paths.normalised("/a/b"));
  EXPECT_NE(paths.normalised("/a/b"), paths.normalised("/a/B")) << "Linux names keep their case";
  EXPECT_TRUE(paths.is_separator('/'));
  // In a Linux path a backslash is an ordinary character of a name; only from_dos_name() treats it
  // as a separator.
  EXPECT_FALSE(paths.is_separator('\\'));
}

}  // namespace
}  // namespace netzwach::posix
