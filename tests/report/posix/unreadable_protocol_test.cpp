#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "faulty_file_system.h"
#include "native_platform.h"
#include "report/protocol_file.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

namespace fs = std::filesystem;
using platform::FileError;

class NoSink final : public ReaderSink {
 public:
  void period(const Period& /*period*/) override {}
  void anomaly(const Anomaly& /*anomaly*/) override {}
};

// The group new files get here: the test's own.
std::string own_group() {
  const group* found = getgrgid(getegid());
  return found != nullptr ? found->gr_name : std::string();
}

// A refusal is named after the group where only the group may pass the file, or the folder
// when the file cannot even be looked up; the kernel's refusal is played by the file layer,
// as the tests may run as root. Everything else keeps the plain reason.
TEST(UnreadableProtocol, NamesTheGroupWhenOnlyItsMembersMayRead) {
  struct Case {
    const char* what;
    fs::perms file;
    fs::perms folder;
    bool folder_refuses;  ///< the file's own look-up is refused too
    bool names_group;
  };
  constexpr fs::perms r = fs::perms::owner_read | fs::perms::owner_write;
  constexpr fs::perms g = fs::perms::group_read;
  constexpr fs::perms o = fs::perms::others_read;
  constexpr fs::perms dir_owner = fs::perms::owner_all;
  constexpr fs::perms dir_group = fs::perms::group_read | fs::perms::group_exec;
  constexpr fs::perms dir_others = fs::perms::others_read | fs::perms::others_exec;
  const Case cases[] = {
      {"file for the group", r | g, dir_owner | dir_group | dir_others, false, true},
      {"file for all", r | g | o, dir_owner | dir_group | dir_others, false, false},
      {"file for its owner", r, dir_owner | dir_group | dir_others, false, false},
      {"folder for the group", r | g, dir_owner | dir_group, true, true},
      {"folder for all", r | g, dir_owner | dir_group | dir_others, true, false},
      {"folder for its owner", r | g | o, dir_owner, true, false},
  };
  const std::string group = own_group();
  ASSERT_FALSE(group.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const fs::path folder = dir.path() / "netzwach";
    fs::create_directory(folder);
    const fs::path file = folder / "NETZWACH.DAT";
    testing::write_file(file, "An:  01-04-2027 14:12\r\n");
    fs::permissions(file, c.file);
    fs::permissions(folder, c.folder);
    testing::NativeFileSystem real;
    testing::FaultyFileSystem files(real);
    files.fail(testing::FileOp::Open, 1, FileError::AccessDenied);
    if (c.folder_refuses) {
      files.fail(testing::FileOp::LookUp, 1, FileError::AccessDenied, testing::Times::Once,
                 "NETZWACH.DAT");
    }
    NoSink sink;
    const std::string reason = read_protocol_file(files, file.string(), sink);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(reason, c.names_group ? "Zugriff verweigert (lesen darf nur die Gruppe \xE2\x80\x9E" +
                                          group + "\xE2\x80\x9C)"
                                    : std::string("Zugriff verweigert"));
  }
}

// Other failures keep their reason, and a file that is readable is read.
TEST(UnreadableProtocol, OtherFailuresAndReadableFilesAsBefore) {
  testing::TempDir dir;
  testing::NativeFileSystem real;
  testing::FaultyFileSystem files(real);
  NoSink sink;
  EXPECT_EQ(read_protocol_file(files, dir.name("FEHLT.DAT"), sink), "Datei nicht gefunden");
  testing::write_file(dir / "NETZWACH.DAT", "An:  01-04-2027 14:12\r\n");
  fs::permissions(dir / "NETZWACH.DAT", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(read_protocol_file(files, dir.name("NETZWACH.DAT"), sink), "");
}

}  // namespace
}  // namespace netzwach::report
