// Failing disks under the real program: a file system that fills up, one mounted read-only,
// a current directory that is removed, and a FIFO in the temp file's place. Each ends in the
// program's own German report, and no byte already on disk is lost.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kStamp = "01-10-2005 17:31\r\n";

/// A protocol of exactly `size` bytes: the first-start record and lines of no meaning.
std::string protocol_of_size(std::size_t size) {
  std::string protocol = kFirstStartRecord;
  while (protocol.size() + 2 < size) {
    protocol += std::string(std::min<std::size_t>(size - protocol.size() - 2, 70), '-') + "\r\n";
  }
  return protocol;
}

class FailingDisk : public ::testing::Test {
 protected:
  ~FailingDisk() override {
    if (mounted_) {
      umount2(work_.path().c_str(), MNT_DETACH);
    }
  }

  /// Mounts a tmpfs of `options` on the program's directory; false where that is not allowed.
  bool mount_tmpfs(const std::string& options) {
    if (mount("tmpfs", work_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_not_ = std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }
  bool remount_read_only() {
    return mount(nullptr, work_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  SessionOptions options(const std::string& fake_time) const {
    SessionOptions with = netzwach_in(work_.path(), floppy_.path());
    with.fake_time = fake_time;
    return with;
  }

  /// Waits for the report of error `number`, `message` at `location`, and the key prompt;
  /// then a key ends the program with the error's number as its exit code.
  static void expect_report(PtySession& session, int number, const std::string& message,
                            const std::string& location) {
    ASSERT_TRUE(session.wait_for_text("Beliebige Taste")) << session.screen_text();
    ASSERT_TRUE(session.wait_until_settled());
    std::string joined;  // the report wraps at the screen's edge
    for (int row = 1; row <= 25; ++row) {
      std::string text = session.row(row);
      // Padded to the full width in characters, not bytes (the umlauts take two).
      const auto characters =
          static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
          }));
      joined += text + std::string(80 - std::min<std::size_t>(characters, 80), ' ');
    }
    EXPECT_NE(joined.find(message), std::string::npos) << session.screen_text();
    EXPECT_NE(joined.find("in Modul NETZWACH an Adresse " + location), std::string::npos)
        << session.screen_text();
    session.send("x");
    EXPECT_EQ(session.wait_exit(), number);
  }

  std::string file(const std::string& name) const { return read_file(work_ / name); }

  TempDir work_;
  TempDir floppy_;
  TempDir aside_;
  bool mounted_ = false;
  std::string why_not_;
};

// A full disk at the restart record: the record is taken back, the protocol is exactly what
// it was, and the floppy copy never runs.
TEST_F(FailingDisk, AFullDiskLeavesTheProtocolAsItWasAndReports61) {
  // Three pages: the protocol fills all but 20 bytes of one, the temp file has one, the filler
  // the last. The first 20 bytes of the record fit, the rest does not.
  if (!mount_tmpfs("size=12k,mode=0755")) {
    GTEST_SKIP() << "no tmpfs may be mounted here: " << why_not_;
  }
  const std::string protocol = protocol_of_size(4096 - 20);
  write_file(work_ / "NETZWACH.DAT", protocol);
  write_file(work_ / "NETZWACH.TMP", kStamp);
  write_file(work_ / "filler", std::string(4096, 'f'));
  ASSERT_EQ(file("NETZWACH.DAT").size(), 4096U - 20);

  PtySession session(options("@2005-01-11 07:55:00"));
  expect_report(session, 61, "Diskette/Festplatte voll", "1F05:0270");

  EXPECT_EQ(file("NETZWACH.DAT"), protocol);
  EXPECT_FALSE(std::filesystem::exists(floppy_ / "NETZWACH.DAT"));
  // The minute this start stamped went with its record; the backup would serve the next one.
  EXPECT_EQ(file("NETZWACH.TMP"), "");
}

// A read-only mount: the program reads what it needs, then its first write (this start's
// minute into the temp file) is refused with 70.
TEST_F(FailingDisk, AReadOnlyMountReports70AndChangesNothing) {
  if (!mount_tmpfs("size=64k,mode=0755")) {
    GTEST_SKIP() << "no tmpfs may be mounted here: " << why_not_;
  }
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  write_file(work_ / "NETZWACH.TMP", kStamp);
  ASSERT_TRUE(remount_read_only()) << std::strerror(errno);

  PtySession session(options("@2005-01-11 07:55:00"));
  expect_report(session, 70, "Zugriff nicht gestattet", "1F05:0280");

  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_EQ(file("NETZWACH.TMP"), kStamp);
  EXPECT_FALSE(std::filesystem::exists(work_ / "NETZWACH.BCK"));
}

// The directory the program works in goes away while it runs (its files moved elsewhere
// first): the next minute's temp file cannot be opened, 68, and nothing is made anywhere.
TEST_F(FailingDisk, ARemovedCurrentDirectoryReports68) {
  const auto directory = work_ / "arbeit";
  std::filesystem::create_directory(directory);
  SessionOptions with = options("@2005-01-10 07:58:50");
  with.directory = directory;
  PtySession session(with);
  ASSERT_TRUE(session.wait_for_text("01-10-2005 07:58")) << session.screen_text();
  ASSERT_TRUE(session.wait_until_settled());
  const auto kept = aside_.path();
  for (const char* name : {"NETZWACH.DAT", "NETZWACH.TMP", "NETZWACH.BCK"}) {
    std::filesystem::rename(directory / name, kept / name);
  }
  ASSERT_TRUE(std::filesystem::remove(directory));

  // The next minute comes within about ten seconds.
  ASSERT_TRUE(session.wait_for_text("Ger\u00e4t nicht verf\u00fcgbar", std::chrono::seconds(30)))
      << session.screen_text();
  expect_report(session, 68, "Ger\u00e4t nicht verf\u00fcgbar", "1F05:0314");

  EXPECT_EQ(read_file(kept / "NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_EQ(read_file(kept / "NETZWACH.TMP"), "01-10-2005 07:58\r\n");
  EXPECT_FALSE(std::filesystem::exists(directory));
}

// A FIFO in the temp file's place used to hang a first start for ever (and give 63 at a
// restart): now it is refused at once with 75, at either start.
TEST_F(FailingDisk, AFifoAsTempFileReports75AtOnce) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "first start");
    std::filesystem::remove(work_ / "NETZWACH.DAT");
    std::filesystem::remove(work_ / "NETZWACH.TMP");
    if (restart) {
      write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
    }
    ASSERT_EQ(mkfifo((work_ / "NETZWACH.TMP").c_str(), 0600), 0);

    PtySession session(options("@2005-01-10 07:58:10"));
    expect_report(session, 75, "Pfad-/Datei-Zugriffsfehler", restart ? "1F05:0204" : "1F05:0164");

    EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
    EXPECT_FALSE(std::filesystem::exists(floppy_ / "NETZWACH.DAT"));
  }
}

}  // namespace
}  // namespace netzwach::e2e
