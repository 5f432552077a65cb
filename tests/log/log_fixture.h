#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cmd/interpreter.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "files/channel_service.h"
#include "log/log_run.h"
#include "log/main_sequence.h"
#include "native_platform.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/startup_checks.h"
#include "temp_dir.h"

namespace netzwach::testing {

inline constexpr platform::Instant kMinute = 60 * platform::kInstantsPerSecond;
inline constexpr std::string_view kCrLf = "\r\n";

/// A copy the interpreter made: the journal's length when it began and when it ended, and
/// what its target was to hold.
struct CopyMark {
  std::size_t begun;
  std::size_t ended;
  std::string target;
  std::string content;
};

/// One start of the program on the fakes, with the files of the current directory reached
/// through `files` and the command runs made by the bundled interpreter, in-process on the
/// same layer, with drive A: in `drive_a`. A run ends when the keyboard script does
/// (ScriptEnded).
class Start {
 public:
  Start(FaultyFileSystem& files, std::filesystem::path drive_a)
      : files_(files), drive_a_(std::move(drive_a)), fake(files) {
    fake.process.on_run = [this](const RecordingProcess::Run& run) { copy(run); };
    console.hand_closing_step(channels);
    EXPECT_FALSE(run_startup_checks(fake.services, console.screen()).has_value());
  }
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

  /// Runs from `first` on; each of `minutes` more waits moves the clock a minute on. The
  /// run-time error it ends with, if any, lands in `error`.
  void run(const platform::Instant& first, int minutes) {
    fake.clock.set_instant(first);
    for (int minute = 1; minute <= minutes; ++minute) {
      fake.keyboard.then({{}, platform::Wake::Deadline, [this, first, minute] {
                            waits.push_back(files_.journal().size());
                            fake.clock.set_instant(first + minute * kMinute);
                          }});
    }
    try {
      run_main_sequence(log, state);
    } catch (const ScriptEnded&) {
    } catch (const RunTimeError& failure) {
      error = failure.message;
    }
  }

  /// The location of the latest step, as a report shows it.
  std::string location() {
    const CodeLocation at = console.step_check().location();
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
    return text;
  }

  /// A moment of local time (UTC, no offset), five seconds into its minute.
  platform::Instant at(uint16_t year, uint8_t month, uint8_t day, uint8_t hour,
                       uint8_t minute) const {
    return fake.clock.instant_of({year, month, day}, {hour, minute, 5, 0});
  }

 private:
  FaultyFileSystem& files_;
  std::filesystem::path drive_a_;
  int runs_ = 0;

 public:
  FakePlatform fake;
  Console console{fake.services};
  ChannelService channels{fake.services.files, fake.services.paths, platform::DriveMap()};
  CommandRunner commands{fake.services, console.screen()};
  LogServices log{console, channels, commands, fake.clock};
  LogState state;

  std::vector<CopyMark> copies;
  std::vector<std::size_t> waits;  ///< the journal's length at each wait
  MessageNumber error = 0;         ///< the run-time error `run` ended with, if any
  int not_started = 0;             ///< the command run that finds no interpreter, if any

 private:
  /// What the interpreter writes goes nowhere: the program sends it to the null device.
  struct Discard final : platform::OutputStreams {
    bool write_output(std::string_view) override { return true; }
    bool write_error(std::string_view) override { return true; }
  };

  void copy(const RecordingProcess::Run& run) {
    if (not_started != 0) {
      fake.process.outcome =
          ++runs_ == not_started ? platform::RunOutcome::NotStarted : platform::RunOutcome::Ended;
    }
    const std::string line = run.arguments.size() == 2 ? run.arguments[1] : "";
    const bool floppy = line.find("a:\\") != std::string::npos;
    const auto cwd = std::filesystem::current_path();
    CopyMark mark{files_.journal().size(), 0,
                  floppy ? (drive_a_ / "NETZWACH.DAT").string() : (cwd / "NETZWACH.BCK").string(),
                  read_file(cwd / (floppy ? "NETZWACH.DAT" : "NETZWACH.TMP"))};
    Discard streams;
    cmd::run_interpreter(run.arguments, {"NETZWACH_DRIVE_A=" + drive_a_.string()}, files_,
                         fake.services.paths, streams);
    mark.ended = files_.journal().size();
    copies.push_back(mark);
  }
};

/// The whole log on the fakes, with real files in a fresh current directory, reached through
/// a faulty file layer that a test may arm: one Start with drive A: in a directory of its own.
class LogFixture : public ::testing::Test {
 protected:
  LogFixture() { std::filesystem::create_directory(drive_a_); }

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
  NativeFileSystem real_files_;
  FaultyFileSystem files{real_files_};
  Start start{files, drive_a_};
  FakePlatform& fake = start.fake;
  Console& console = start.console;
  ChannelService& channels = start.channels;
  CommandRunner& commands = start.commands;
  LogServices& log = start.log;
  LogState& state = start.state;
};

}  // namespace netzwach::testing
