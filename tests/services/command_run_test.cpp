#include "services/command_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "raised_by.h"
#include "services/console.h"
#include "services/message_table.h"
#include "services/run_time_error.h"
#include "temp_dir.h"

namespace netzwach {
namespace {

using platform::CellPosition;
using platform::MemoryOutcome;
using platform::RunOutcome;
using testing::FakePlatform;
using testing::raised_by;
using testing::RecordingProcess;
using testing::TempDir;

const std::string kHeartbeatCopy = "copy NETZWACH.TMP NETZWACH.BCK >nul";
// The bundled interpreter's file as this machine names programs.
const std::string kInterpreterFile = testing::NativePathStyle().program_file("netzwach-cmd");
// Where an installation keeps it: in the fake system's helper directory.
const std::string kFallback =
    testing::NativePathStyle().join(testing::FakeSystem().helpers, kInterpreterFile);

class CommandRunTest : public ::testing::Test {
 protected:
  CommandRunTest()
      : screen_(platform_.video, platform_.std_handles, platform_.printer),
        runner_(platform_.services, screen_) {
    screen_.start_up_display();
    screen_.detect_redirection();
    screen_.clear();
  }

  MessageNumber run(const std::string& line, OutputTo output = OutputTo::Screen) {
    return raised_by([&] { runner_.run(Text(line), output); });
  }
  const std::vector<RecordingProcess::Run>& runs() const { return platform_.process.runs; }

  FakePlatform platform_;
  Screen screen_;
  CommandRunner runner_;
};

TEST_F(CommandRunTest, ALineOf124CharactersRunsBehindSlashC) {
  const std::string line(CommandRunner::kMaxLineLength, 'x');
  EXPECT_EQ(run(line), 0);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].arguments, (std::vector<std::string>{"/C", line}));
}

TEST_F(CommandRunTest, ALineOf125CharactersRaisesFiveBeforeAnythingIsTouched) {
  EXPECT_EQ(run(std::string(CommandRunner::kMaxLineLength + 1, 'x')), error::kIllegalFunctionCall);
  EXPECT_TRUE(runs().empty());
  EXPECT_EQ(platform_.system.releases, 0);
  EXPECT_EQ(platform_.keyboard.suspends, 0);
  EXPECT_TRUE(platform_.video.window_is_set());
}

TEST_F(CommandRunTest, TheLineGoesUnchangedAndAnEmptyLineGivesNoArguments) {
  const std::string odd = "CoPy  \"a b\"\tc:\\X >NUL ";
  run(odd);
  run("");
  ASSERT_EQ(runs().size(), 2u);
  EXPECT_EQ(runs()[0].arguments, (std::vector<std::string>{"/C", odd}));
  EXPECT_TRUE(runs()[1].arguments.empty());
}

struct ComspecCase {
  std::vector<std::string> environment;
  std::string interpreter;
};

class Comspec : public CommandRunTest, public ::testing::WithParamInterface<ComspecCase> {};

TEST_P(Comspec, TheFirstEntryBeginningExactlySoNamesTheInterpreter) {
  platform_.system.entries = GetParam().environment;
  run(kHeartbeatCopy);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].path, GetParam().interpreter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comspec,
    ::testing::Values(ComspecCase{{"PATH=/bin", "COMSPEC=/bin/sh"}, "/bin/sh"},
                      ComspecCase{{"COMSPEC=/first", "COMSPEC=/second"}, "/first"},
                      // The value is taken as it stands, blanks and all.
                      ComspecCase{{"COMSPEC= /my cmd "}, " /my cmd "},
                      ComspecCase{{"COMSPEC="}, ""},
                      ComspecCase{{"COMSPEC=C:\\COMMAND.COM"}, "C:\\COMMAND.COM"},
                      // Other spellings are other variables.
                      ComspecCase{{"comspec=/lower", "COMSPECX=/longer", " COMSPEC=/blank"},
                                  kFallback},
                      ComspecCase{{"COMSPEC"}, kFallback}, ComspecCase{{}, kFallback}),
    [](const auto& param_info) {
      return netzwach::testing::list_name(param_info.param.environment);
    });

TEST_F(CommandRunTest, TheInterpreterGetsTheEnvironmentTheProgramWasStartedWith) {
  platform_.system.entries = {"COMSPEC=/bin/sh", "NETZWACH_DRIVE_A=/media/stick", "EMPTY="};
  run(kHeartbeatCopy);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].environment, platform_.system.entries);
}

TEST_F(CommandRunTest, WithoutComspecTheBundledInterpreterBesideTheProgramRuns) {
  const TempDir own;
  platform_.system.directory = own.path().string();

  run(kHeartbeatCopy);  // not there yet: the installed one
  testing::write_file(own / kInterpreterFile, "");
  run(kHeartbeatCopy);

  ASSERT_EQ(runs().size(), 2u);
  EXPECT_EQ(runs()[0].path, kFallback);
  EXPECT_EQ(runs()[1].path, (own / kInterpreterFile).string());
}

TEST_F(CommandRunTest, ADirectoryOfTheInterpretersNameIsPassedOver) {
  const TempDir own;
  std::filesystem::create_directory(own / kInterpreterFile);
  platform_.system.directory = own.path().string();
  run(kHeartbeatCopy);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].path, kFallback);
}

TEST_F(CommandRunTest, DuringTheRunTheKeyboardAndTheWholeScreenAreHandedOver) {
  screen_.write_line(Text("Zeile eins"));
  screen_.write_line(Text("Zeile zwei"));
  platform_.process.on_run = [&](const RecordingProcess::Run&) {
    EXPECT_EQ(platform_.system.releases, 1);
    EXPECT_EQ(platform_.keyboard.suspends, 1);
    EXPECT_EQ(platform_.keyboard.resumes, 0);
    EXPECT_FALSE(platform_.video.window_is_set());
    EXPECT_EQ(platform_.video.visible_cursor(), (CellPosition{3, 1}));
    EXPECT_EQ(platform_.system.reclaims, 0);
    // The interpreter writes a message where the cursor stands.
    platform_.video.teletype("Datei nicht gefunden - NETZWACH.TMP\r\n");
    platform_.video.reported_cursor = platform_.video.visible_cursor();
  };
  EXPECT_EQ(run("copy NETZWACH.TMP NETZWACH.BCK"), 0);

  EXPECT_EQ(platform_.keyboard.resumes, 1);
  EXPECT_EQ(platform_.system.reclaims, 1);
  EXPECT_TRUE(platform_.video.window_is_set());
  EXPECT_EQ(platform_.video.window_bottom(), 24);
  screen_.write_line(Text("Zeile drei"));
  EXPECT_EQ(platform_.video.row(3), "Datei nicht gefunden - NETZWACH.TMP");
  EXPECT_EQ(platform_.video.row(4), "Zeile drei");
}

TEST_F(CommandRunTest, OutputLeftOnTheBottomRowIsFollowedByALineEnd) {
  for (int i = 1; i <= 24; ++i) {
    screen_.write_line(Text("Zeile " + std::to_string(i)));
  }
  platform_.process.on_run = [&](const RecordingProcess::Run&) {
    platform_.video.teletype("Meldung\r\n");  // scrolls the whole screen
    platform_.video.reported_cursor = platform_.video.visible_cursor();
  };
  run(kHeartbeatCopy);
  screen_.write_line(Text("danach"));
  EXPECT_EQ(platform_.video.row(22), "Meldung");
  EXPECT_EQ(platform_.video.row(23), "danach");
  EXPECT_EQ(platform_.video.row(24), "");  // the output position, ready for the next line
  EXPECT_EQ(platform_.video.row(25), "");
}

struct MemoryCase {
  MemoryOutcome release;
  MemoryOutcome reclaim;
  MessageNumber raised;
  bool started;
};

class MemoryAroundTheRun : public CommandRunTest,
                           public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryAroundTheRun, OnlyAFailedResizeStopsWithItsMessage) {
  platform_.system.release_outcome = GetParam().release;
  platform_.system.reclaim_outcome = GetParam().reclaim;
  EXPECT_EQ(run(kHeartbeatCopy), GetParam().raised);
  EXPECT_EQ(runs().size(), GetParam().started ? 1u : 0u);
  // Once the run has begun, the keyboard and the screen are always taken back.
  EXPECT_EQ(platform_.keyboard.resumes, platform_.keyboard.suspends);
  EXPECT_TRUE(platform_.video.window_is_set());
}

constexpr auto kMemoryAroundTheRunNames = [](const auto& param_info) {
  constexpr const char* kOutcomes[] = {"Done", "Shrunk", "TooLittle", "ChainDestroyed",
                                       "OtherFailure"};
  return std::string("Release") + kOutcomes[static_cast<int>(param_info.param.release)] +
         "Reclaim" + kOutcomes[static_cast<int>(param_info.param.reclaim)];
};

INSTANTIATE_TEST_SUITE_P(
    Table, MemoryAroundTheRun,
    ::testing::Values(
        MemoryCase{MemoryOutcome::Done, MemoryOutcome::Done, 0, true},
        MemoryCase{MemoryOutcome::Shrunk, MemoryOutcome::Shrunk, 0, true},
        MemoryCase{MemoryOutcome::ChainDestroyed, MemoryOutcome::Done, message::kMemoryChain,
                   false},
        MemoryCase{MemoryOutcome::OtherFailure, MemoryOutcome::Done, message::kFarHeap, false},
        MemoryCase{MemoryOutcome::TooLittle, MemoryOutcome::Done, error::kOutOfMemory, false},
        MemoryCase{MemoryOutcome::Done, MemoryOutcome::ChainDestroyed, message::kMemoryChain, true},
        MemoryCase{MemoryOutcome::Done, MemoryOutcome::OtherFailure, message::kFarHeap, true},
        MemoryCase{MemoryOutcome::Done, MemoryOutcome::TooLittle, error::kOutOfMemory, true}),
    kMemoryAroundTheRunNames);

TEST(MemoryMessages, AreTheGermanTextsOfTheStop) {
  EXPECT_EQ(message_text(message::kMemoryChain), "DOS-Speicherbereich Fehler");
  EXPECT_EQ(message_text(message::kFarHeap), "Far Heap besch\204digt");
}

struct StartCase {
  RunOutcome outcome;
  MessageNumber raised;
};

class StartOutcome : public CommandRunTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOutcome, IsJudgedAfterEveryRestoreStep) {
  platform_.process.outcome = GetParam().outcome;
  platform_.video.reported_cursor = CellPosition{7, 3};
  EXPECT_EQ(run(kHeartbeatCopy), GetParam().raised);
  EXPECT_EQ(platform_.keyboard.resumes, 1);
  EXPECT_TRUE(platform_.video.window_is_set());
  EXPECT_EQ(screen_.position(), (CellPosition{7, 3}));
  EXPECT_EQ(platform_.system.reclaims, 1);
}

constexpr auto kStartOutcomeNames = [](const auto& param_info) {
  constexpr const char* kOutcomes[] = {"Succeeded", "Ended", "NoMemory", "NotStarted"};
  return std::string(kOutcomes[static_cast<int>(param_info.param.outcome)]);
};

INSTANTIATE_TEST_SUITE_P(Table, StartOutcome,
                         ::testing::Values(StartCase{RunOutcome::Ended, 0},
                                           StartCase{RunOutcome::NoMemory, error::kOutOfMemory},
                                           StartCase{RunOutcome::NotStarted,
                                                     error::kIllegalFunctionCall}),
                         kStartOutcomeNames);

// Where the output position stands after a run: asked of the display, unless the bundled
// interpreter succeeded with its output sent to the null device and so wrote nothing.
struct TakeBackCase {
  std::string name;
  std::vector<std::string> environment;
  OutputTo output;
  RunOutcome outcome;
  bool asked;
};

class TakeBack : public CommandRunTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBack, AsksTheDisplayUnlessNothingCanHaveBeenWritten) {
  const TakeBackCase& c = GetParam();
  platform_.system.entries = c.environment;
  platform_.process.outcome = c.outcome;
  screen_.write_line(Text("Zeile eins"));
  platform_.video.reported_cursor = CellPosition{7, 3};
  EXPECT_EQ(run(kHeartbeatCopy, c.output), 0);
  EXPECT_EQ(screen_.position(), (c.asked ? CellPosition{7, 3} : CellPosition{2, 1}));
  EXPECT_TRUE(platform_.video.window_is_set());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakeBack,
    ::testing::Values(
        TakeBackCase{"SilentCopy", {}, OutputTo::NullDevice, RunOutcome::Succeeded, false},
        TakeBackCase{"FailedCopy", {}, OutputTo::NullDevice, RunOutcome::Ended, true},
        TakeBackCase{"CopyWithItsMessage", {}, OutputTo::Screen, RunOutcome::Succeeded, true},
        TakeBackCase{"AnotherInterpreter",
                     {"COMSPEC=/bin/sh"},
                     OutputTo::NullDevice,
                     RunOutcome::Succeeded,
                     true}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace netzwach
