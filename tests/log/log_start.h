#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cmd/interpreter.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "files/channel_service.h"
#include "log/main_sequence.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/startup_checks.h"
#include "temp_dir.h"

namespace netzwach::testing {

inline constexpr platform::Instant kMinute = 60'000'000'000;

/// A copy the interpreter made: the journal's length when it began and when it ended, and
/// what its target was to hold.
struct CopyMark {
  std::size_t begun;
  std::size_t ended;
  std::string target;
  std::string content;
};

/// One start of the program, on the fakes, with the files of the current directory reached
/// through `files` and the interpreter's copies run in-process on the same layer.
class Start {
 public:
  Start(FaultyFileSystem& files, const std::filesystem::path& drive_a)
      : files_(files), drive_a_(drive_a), fake_(files) {
    fake_.process.on_run = [this](const RecordingProcess::Run& run) { copy(run); };
    console_.hand_closing_step(channels_);
    EXPECT_FALSE(run_startup_checks(fake_.services, console_.screen()).has_value());
  }

  /// Runs from `first` on; each of `minutes` more waits moves the clock a minute on.
  void run(const platform::Instant& first, int minutes) {
    fake_.clock.set_instant(first);
    for (int minute = 1; minute <= minutes; ++minute) {
      fake_.keyboard.then({{}, platform::Wake::Deadline, [this, first, minute] {
                             waits.push_back(files_.journal().size());
                             fake_.clock.set_instant(first + minute * kMinute);
                           }});
    }
    try {
      run_main_sequence(log_, state_);
    } catch (const ScriptEnded&) {
    } catch (const RunTimeError& failure) {
      error = failure.message;
    }
  }

  /// The location of the latest step, as a report shows it.
  std::string location() {
    const CodeLocation at = console_.step_check().location();
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
    return text;
  }

  FakePlatform& fake() { return fake_; }

  platform::Instant at(uint16_t year, uint8_t month, uint8_t day, uint8_t hour,
                       uint8_t minute) const {
    return fake_.clock.instant_of({year, month, day}, {hour, minute, 5, 0});
  }

  std::vector<CopyMark> copies;
  std::vector<std::size_t> waits;
  MessageNumber error = 0;  ///< the run-time error the run ended with, if any
  int not_started = 0;      ///< the command run that finds no interpreter to start, if any

 private:
  struct Discard final : cmd::Streams {
    void write_output(std::string_view) override {}
    void write_error(std::string_view) override {}
  };

  void copy(const RecordingProcess::Run& run) {
    fake_.process.outcome =
        ++runs_ == not_started ? platform::RunOutcome::NotStarted : platform::RunOutcome::Ended;
    const bool floppy = run.arguments[1].find("a:\\") != std::string::npos;
    const auto cwd = std::filesystem::current_path();
    CopyMark mark{files_.journal().size(), 0,
                  floppy ? (drive_a_ / "NETZWACH.DAT").string() : (cwd / "NETZWACH.BCK").string(),
                  read_file(cwd / (floppy ? "NETZWACH.DAT" : "NETZWACH.TMP"))};
    Discard streams;
    cmd::run_interpreter(run.arguments, {"NETZWACH_DRIVE_A=" + drive_a_.string()}, files_, streams);
    mark.ended = files_.journal().size();
    copies.push_back(mark);
  }

  FaultyFileSystem& files_;
  std::filesystem::path drive_a_;
  int runs_ = 0;
  FakePlatform fake_;
  Console console_{fake_.services};
  ChannelService channels_{fake_.services.files, platform::DriveMap()};
  CommandRunner commands_{fake_.services, console_.screen()};
  LogServices log_{console_, channels_, commands_, fake_.clock};
  LogState state_;
};

}  // namespace netzwach::testing
