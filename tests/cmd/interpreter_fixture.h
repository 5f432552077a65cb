#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
#include "cmd_test_support.h"
#include "faulty_file_system.h"
#include "native_platform.h"
#include "temp_dir.h"

namespace netzwach::cmd {

using platform::FileError;
using testing::FaultyFileSystem;
using testing::FileOp;
using testing::read_file;
using testing::snapshot;
using testing::Times;
using testing::write_file;

inline const std::string kCopied = "        1 Datei(en) kopiert\r\n";
inline const std::string kHeartbeatCopy = "copy NETZWACH.TMP NETZWACH.BCK >nul";
inline const std::string kFloppyCopy = "copy NETZWACH.DAT a:\\NETZWACH.DAT >nul";
inline const std::string kOldBackup = "01-10-2005 07:58\r\nand more than the new one has";
// Longer than one read of the copy, so that a fault can strike in the middle.
inline const std::string kStamp = testing::every_byte_value(std::size_t{150} * 1024);
// What a copy to NETZWACH.BCK that a power cut ended half-way leaves beside it.
inline const std::string kLeftover = ".NETZWACH.BCK.netzwach-cmd";

class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() : here_(dir_.path()) {
    std::filesystem::create_directory(dir_ / "stick");
    environment_ = {"PATH=/bin", "NETZWACH_DRIVE_A=" + (dir_ / "stick").string()};
  }

  int run(const std::string& line) { return run_arguments({"/C", line}); }
  int run_arguments(const std::vector<std::string>& arguments) {
    return run_interpreter(arguments, environment_, files_, paths_, streams_);
  }
  std::string file(const std::string& name) const { return read_file(dir_ / name); }
  void make(const std::string& name, std::string_view bytes) const {
    write_file(dir_ / name, bytes);
  }
  /// The next copy removes what `leave` put under the leftover's name, and leaves alone
  /// whatever that pointed to.
  void expect_leftover_removed(const std::function<void()>& leave) {
    make("NETZWACH.TMP", kStamp);
    make("fremd", "nicht anfassen");
    make("NETZWACH.BCK", kOldBackup);
    leave();
    EXPECT_EQ(run(kHeartbeatCopy), 0) << streams_.err;
    EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
    EXPECT_EQ(file("fremd"), "nicht anfassen");
    EXPECT_EQ(snapshot(dir_.path()).size(), 4u);  // stick, TMP, BCK, fremd
  }

  testing::TempDir dir_;
  testing::CurrentDirectory here_;
  std::vector<std::string> environment_;
  testing::NativeFileSystem real_;
  testing::NativePathStyle paths_;
  FaultyFileSystem files_{real_};
  testing::StringStreams streams_;
};

}  // namespace netzwach::cmd
