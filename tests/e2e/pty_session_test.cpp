// The harness itself, on small shell programs: every end-to-end test relies on what it
// reports.
#include "pty_session.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

SessionOptions shell(const std::string& script) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  return options;
}

TEST(PtySession, ReportsTheExitCodeAndTheScreen) {
  PtySession session(shell("printf 'eins\\nzwei'; exit 3"));
  EXPECT_EQ(session.wait_exit(), 3);
  EXPECT_EQ(session.row(1), "eins");
  EXPECT_EQ(session.row(2), "zwei");
  EXPECT_EQ(session.last_used_row(), 2);
  EXPECT_EQ(session.cursor(), (ScreenPosition{2, 5}));
}

TEST(PtySession, ShowsUtf8AndTheFixedSize) {
  PtySession session(shell("printf 'dr\\303\\274cken '; stty size"));
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(1), "drücken 25 80");
}

TEST(PtySession, AnswersTheCursorPositionRequest) {
  PtySession session(
      shell("stty raw -echo; printf '\\033[5;9H\\033[6n'; r=$(head -c 6 | tr '\\033' E); "
            "printf '\\r\\n%s' \"$r\""));
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(6), "E[5;9R");
}

TEST(PtySession, TellsAnEndBySignal) {
  PtySession session(shell("echo bereit; exec sleep 30"));
  ASSERT_TRUE(session.wait_for_text("bereit"));
  session.signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), -SIGTERM);
}

TEST(PtySession, SeesATerminalLeftInRawModeByAPowerCut) {
  PtySession session(shell("stty raw -echo; echo bereit; exec sleep 30"));
  ASSERT_TRUE(session.wait_for_text("bereit"));
  EXPECT_FALSE(session.terminal_mode_restored());
  session.kill_hard();
  EXPECT_TRUE(session.ended());
  EXPECT_FALSE(session.terminal_mode_restored());
}

TEST(PtySession, SeesTheModePutBack) {
  PtySession session(shell("saved=$(stty -g); stty raw -echo; stty \"$saved\""));
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_TRUE(session.terminal_mode_restored());
}

TEST(PtySession, SettlesOnlyAfterTheProgramTookTheInput) {
  PtySession session(shell("read first; echo \"erste $first\"; read second; echo \"zweite\""));
  ASSERT_TRUE(session.wait_until_settled());
  session.send("a\r");
  ASSERT_TRUE(session.wait_until_settled());
  EXPECT_TRUE(session.find_row("erste a").has_value());
  EXPECT_FALSE(session.find_row("zweite").has_value());
}

TEST(PtySession, RedirectsStandardInputAndOutput) {
  TempDir directory;
  SessionOptions options = shell("test -t 0 || echo 'Eingabe umgeleitet' >&2; pwd");
  options.stdin_from_null = true;
  options.stdout_to_file = directory / "out.txt";
  options.directory = directory.path();
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(1), "Eingabe umgeleitet");
  EXPECT_EQ(read_file(directory / "out.txt"), directory.path().string() + "\n");
}

TEST(PtySession, SetsAndRemovesVariables) {
  SessionOptions options = shell("echo \"${GRUSS}-${HOME:-ohne}-${TERM}\"");
  options.environment = {{"GRUSS", "hallo"}, {"HOME", std::nullopt}};
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(1), "hallo-ohne-xterm");
}

TEST(PtySession, FakesTheClockInUtc) {
  SessionOptions options = shell("date '+%Y-%m-%d %H:%M %Z'");
  options.fake_time = "@2005-01-10 07:58:00";
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(1), "2005-01-10 07:58 UTC");
}

TEST(PtySession, SetsTheFakedClockWhileTheProgramRuns) {
  TempDir directory;
  const auto clock_file = directory / "clock";
  write_file(clock_file, "@2005-01-10 07:58:00");
  SessionOptions options = shell("date +%H:%M; read line; date +%H:%M");
  options.fake_time_file = clock_file;
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("07:58"));
  write_file(clock_file, "@2005-01-10 23:59:00");
  session.send("\r");
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(3), "23:59");
}

TEST(PtySession, StartsOnTheScreenLeftBefore) {
  SessionOptions options = shell("printf 'B'");
  options.screen_before = "vorher\r\nA";
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_EQ(session.row(1), "vorher");
  EXPECT_EQ(session.row(2), "AB");
}

}  // namespace
}  // namespace netzwach::e2e
