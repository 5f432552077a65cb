// The interpreter's copy on POSIX itself: inode numbers, links, permission bits, the mask
// and owners, names that differ only in case, no drive C:, and the devices of /dev.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "case_name.h"
#include "copy_failure.h"
#include "interpreter_fixture.h"

namespace netzwach::cmd {
namespace {

// The minute's backup is one sector that keeps its length: overwritten where it lies, with
// no new file, rename or directory sync. Anything else is replaced by a new file.
struct InPlaceCase {
  std::string name;
  std::size_t source_length;
  std::size_t target_length;
  bool target_is_link;
  bool in_place;
};

class SmallTarget : public InterpreterTest, public ::testing::WithParamInterface<InPlaceCase> {
 protected:
  ino_t inode_of(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(lstat((dir_ / name).c_str(), &status), 0);
    return status.st_ino;
  }
};

TEST_P(SmallTarget, IsOverwrittenInPlaceOnlyWhenItIsOneSectorOfTheSameLength) {
  const InPlaceCase& c = GetParam();
  const std::string stamp = testing::every_byte_value(c.source_length);
  make("NETZWACH.TMP", stamp);
  make(c.target_is_link ? "elsewhere" : "NETZWACH.BCK", std::string(c.target_length, 'x'));
  if (c.target_is_link) {
    std::filesystem::create_symlink(dir_ / "elsewhere", dir_ / "NETZWACH.BCK");
  }
  const ino_t before = inode_of("NETZWACH.BCK");

  EXPECT_EQ(run(kHeartbeatCopy), 0) << streams_.err;
  EXPECT_EQ(file("NETZWACH.BCK"), stamp);
  EXPECT_EQ(inode_of("NETZWACH.BCK") == before, c.in_place);
  EXPECT_EQ(files_.calls_of(FileOp::Rename).empty(), c.in_place);
  EXPECT_EQ(files_.calls_of(FileOp::Sync).size(), 1U);
  if (c.target_is_link) {
    EXPECT_EQ(file("elsewhere"), std::string(c.target_length, 'x'));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SmallTarget,
                         ::testing::Values(InPlaceCase{"MinuteStamp", 18, 18, false, true},
                                           InPlaceCase{"WholeSector", 512, 512, false, true},
                                           InPlaceCase{"OverASector", 513, 513, false, false},
                                           InPlaceCase{"OtherLength", 18, 17, false, false},
                                           InPlaceCase{"EmptyTarget", 18, 0, false, false},
                                           InPlaceCase{"LinkToAFile", 18, 18, true, false}),
                         [](const auto& test_case) { return test_case.param.name; });

// A replaced target keeps its permissions (and its owner, where the copier may give it
// away); a new one takes the source's, less the mask.
struct ModeCase {
  std::string name;
  std::optional<std::filesystem::perms> target;  // nothing: there is no target yet
  std::filesystem::perms source;
  mode_t mask;
  std::filesystem::perms expected;
  friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class CopyPermissions : public InterpreterTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CopyPermissions, FollowTheTargetOrTheSource) {
  using std::filesystem::perms;
  const ModeCase& c = GetParam();
  make("NETZWACH.TMP", kStamp);
  std::filesystem::permissions(dir_ / "NETZWACH.TMP", c.source);
  if (c.target) {
    make("NETZWACH.BCK", kOldBackup);
    std::filesystem::permissions(dir_ / "NETZWACH.BCK", *c.target);
  }
  const mode_t previous = umask(c.mask);
  const int code = run(kHeartbeatCopy);
  umask(previous);

  EXPECT_EQ(code, 0) << streams_.err;
  EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
  EXPECT_EQ(std::filesystem::status(dir_ / "NETZWACH.BCK").permissions() & perms::mask, c.expected);
}

using std::filesystem::perms;
INSTANTIATE_TEST_SUITE_P(
    Table, CopyPermissions,
    ::testing::Values(
        ModeCase{"PrivateTargetStaysPrivate", perms::owner_read | perms::owner_write,
                 perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
                 022, perms::owner_read | perms::owner_write},
        ModeCase{"TargetKeepsBitsTheMaskWouldWithhold",
                 perms::owner_read | perms::owner_write | perms::group_write, perms::owner_read,
                 077, perms::owner_read | perms::owner_write | perms::group_write},
        ModeCase{"NewTargetTakesTheSourcesBits", std::nullopt,
                 perms::owner_read | perms::owner_write | perms::group_read, 022,
                 perms::owner_read | perms::owner_write | perms::group_read},
        ModeCase{"NewTargetTakesTheSourcesBitsLessTheMask", std::nullopt,
                 perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
                 077, perms::owner_read | perms::owner_write}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(InterpreterTest, AReplacedTargetKeepsItsOwnerWhereTheCopierMayGiveItAway) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  constexpr uid_t kOtherUser = 4321;
  constexpr gid_t kOtherGroup = 4322;
  if (chown((dir_ / "NETZWACH.BCK").c_str(), kOtherUser, kOtherGroup) != 0) {
    GTEST_SKIP() << "files cannot be given away here (not root)";
  }
  EXPECT_EQ(run(kHeartbeatCopy), 0) << streams_.err;
  struct stat status {};
  ASSERT_EQ(stat((dir_ / "NETZWACH.BCK").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kOtherUser);
  EXPECT_EQ(status.st_gid, kOtherGroup);
}

// A FAT stick keeps neither owner nor permissions and refuses to set them: the copy goes on.
TEST_F(InterpreterTest, ATargetThatCannotKeepPermissionsIsCopiedAllTheSame) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  // Bits that the mask withholds from a new file must be set afterwards.
  std::filesystem::permissions(dir_ / "NETZWACH.BCK",
                               perms::owner_read | perms::owner_write | perms::others_write);
  files_.fail(FileOp::SetPermissions, 1, FileError::AccessDenied, Times::FromThenOn);
  files_.fail(FileOp::SetOwner, 1, FileError::AccessDenied, Times::FromThenOn);
  const mode_t previous = umask(022);
  const int code = run(kHeartbeatCopy);
  umask(previous);
  EXPECT_EQ(code, 0) << streams_.err;
  EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
  EXPECT_EQ(files_.calls_of(FileOp::SetPermissions).size(), 1U);
}

TEST_F(InterpreterTest, AnExactNameComesBeforeOneOfAnotherCase) {
  make("NETZWACH.TMP", "genau");
  make("netzwach.tmp", "anders");
  make("Netzwach.tmp", "auch anders");
  EXPECT_EQ(run("copy NETZWACH.TMP NEU.BCK"), 0) << streams_.err;
  EXPECT_EQ(file("NEU.BCK"), "genau");  // a new file takes the name as written
}

TEST_F(InterpreterTest, ALinkACutCopyLeftIsRemovedNotFollowed) {
  expect_leftover_removed(
      [&] { std::filesystem::create_symlink(dir_ / "fremd", dir_ / kLeftover); });
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyFailure,
    ::testing::Values(FailureCase{"copy NETZWACH.DAT c:\\NETZWACH.DAT >nul",
                                  "Ung\u00fcltige Laufwerksangabe - C:"},
                      FailureCase{"copy c:\\NETZWACH.DAT NETZWACH.BCK",
                                  "Ung\u00fcltige Laufwerksangabe - C:"},
                      FailureCase{"copy GROSS.TXT NETZWACH.BCK",
                                  "Name nicht eindeutig, mehrere Dateien unterscheiden sich nur in "
                                  "Gro\u00df-/Kleinschreibung - GROSS.TXT"},
                      FailureCase{"copy NETZWACH.DAT /dev/null",
                                  "Ziel ist keine gew\u00f6hnliche Datei - /dev/null"}),
    [](const auto& param_info) { return netzwach::testing::bytes_name(param_info.param.line); });

}  // namespace
}  // namespace netzwach::cmd
