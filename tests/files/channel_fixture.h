#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "faulty_file_system.h"
#include "files/channel_service.h"
#include "native_platform.h"
#include "raised_by.h"
#include "services/run_time_error.h"
#include "temp_dir.h"

namespace netzwach::testing {

/// Names a test of a table by the `what` of its case.
using CaseName = NameByWhat;

/// A channel service on the real files of a fresh current directory, through a file layer
/// that a test can make fail. Drive D: is the directory "d" in it; no other drive exists.
class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest()
      : current_(dir_.path()),
        faulty_(real_),
        channels_(faulty_, paths_,
                  platform::DriveMap({"NETZWACH_DRIVE_D=" + (dir_ / "d").string()})) {}

  std::string content(const std::string& name) const { return read_file(dir_ / name); }
  void put(const std::string& name, std::string_view bytes) const {
    write_file(dir_ / name, bytes);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::string absolute(const std::string& name) const { return (dir_ / name).string(); }

  void open(const std::string& mode, int channel, const std::string& name) {
    channels_.open(Text(mode), channel, Text(name));
  }
  void write_line(int channel, const std::string& text) {
    channels_.select_output(channel);
    channels_.write_line(Text(text));
  }
  std::string read_line(int channel) {
    Text line;
    channels_.select_input(channel);
    channels_.read_line(line);
    return std::string(line.bytes());
  }
  /// How many calls of `op` reached the files (or were failed on the way).
  std::size_t count(FileOp op) const { return faulty_.calls_of(op).size(); }

  TempDir dir_;
  CurrentDirectory current_;
  NativeFileSystem real_;
  NativePathStyle paths_;
  FaultyFileSystem faulty_;
  ChannelService channels_;
};

}  // namespace netzwach::testing
