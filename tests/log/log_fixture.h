#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmd/interpreter.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "files/channel_service.h"
#include "log/log_run.h"
#include "log/main_sequence.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/startup_checks.h"
#include "temp_dir.h"

namespace netzwach::testing {

/// The whole log on the fakes, with real files in a fresh current directory, reached through
/// a faulty file layer that a test may arm. The command runs are the bundled interpreter's,
/// run in-process on the same layer, with drive A: in a directory of its own. The run ends
/// when the keyboard script does (ScriptEnded).
class LogFixture : public ::testing::Test {
 protected:
  LogFixture() {
    std::filesystem::create_directory(drive_a_);
    fake.process.on_run = [this](const RecordingProcess::Run& run) { copy_as_interpreter(run); };
    console.hand_closing_step(channels);
    EXPECT_FALSE(run_startup_checks(fake.services, console.screen()).has_value());
  }

  /// Sets the fake clock to a local moment (UTC, no offset).
  void set_clock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                 uint8_t second = 0, uint8_t hundredths = 0) {
    fake.clock.set({year, month, day}, {hour, minute, second, hundredths});
  }

  /// The loop's next wait runs `action` (a step of the clock, say) and ends as `wake` says.
  /// The run ends at the first wait that has no entry.
  void then_wait(std::function<void()> action, platform::Wake wake = platform::Wake::Deadline) {
    fake.keyboard.then({{}, wake, std::move(action)});
  }

  /// Runs the main sequence until the script ends; fails the test if it stops otherwise.
  void run_until_script_ends() { EXPECT_THROW(run_main_sequence(log, state), ScriptEnded); }

  /// Runs the main sequence until a run-time error; the error's number.
  MessageNumber run_until_error() {
    try {
      run_main_sequence(log, state);
    } catch (const RunTimeError& failure) {
      return failure.message;
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << "the run went on to the end of the script";
    }
    return 0;
  }

  std::string file(const std::string& name) const { return read_file(dir_ / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  void put(const std::string& name, std::string_view bytes) { write_file(dir_ / name, bytes); }

  std::vector<std::string> command_lines() const {
    std::vector<std::string> lines;
    for (const auto& run : fake.process.runs) {
      lines.push_back(run.arguments.size() == 2 ? run.arguments[1] : "");
    }
    return lines;
  }

  TempDir dir_;
  CurrentDirectory cwd_{dir_.path()};
  std::filesystem::path drive_a_ = dir_.path() / "drive-a";
  posix::PosixFileSystem real_files_;
  FaultyFileSystem files{real_files_};
  FakePlatform fake{files};
  Console console{fake.services};
  ChannelService channels{fake.services.files, platform::DriveMap()};
  CommandRunner commands{fake.services, console.screen()};
  LogServices log{console, channels, commands, fake.clock};
  LogState state;

 private:
  /// What the interpreter writes goes nowhere: the program sends it to the null device.
  struct Discard final : cmd::Streams {
    void write_output(std::string_view) override {}
    void write_error(std::string_view) override {}
  };

  void copy_as_interpreter(const RecordingProcess::Run& run) {
    Discard streams;
    cmd::run_interpreter(run.arguments, {"NETZWACH_DRIVE_A=" + drive_a_.string()}, files, streams);
  }
};

inline constexpr std::string_view kCrLf = "\r\n";

}  // namespace netzwach::testing
