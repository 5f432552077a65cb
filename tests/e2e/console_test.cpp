// The console in a real terminal: keys at every step and never from a command run, the prompt
// that waits for a key pressed after its pause, the terminal put back on every way out and set
// up again after a stop, terminfo's padding, a resize, redirected output by the line, and the
// locale's character set.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include "program_screen.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::string_view kFirstStamp = "01-10-2005 07:58";

void sleep_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

/// Waits for a file without taking the program's output, so that the program may be kept
/// waiting for the answer to a cursor query.
bool file_appears(const std::filesystem::path& file) {
  for (int waited = 0; waited < 10'000; ++waited) {
    if (std::filesystem::exists(file)) {
      return true;
    }
    sleep_ms(1);
  }
  return false;
}

/// A first start in a fresh directory, drive A: mapped, the clock read from a file.
class Console : public ::testing::Test {
 protected:
  SessionOptions options() const {
    SessionOptions options = netzwach_in(work_.path(), floppy_.path());
    options.fake_time_file = clock_;
    return options;
  }

  void set_clock(const std::string& moment) const { write_file(clock_, "@" + moment + "\n"); }

  /// A stand-in interpreter, given as COMSPEC: `floppy_copy` for the copy to drive A:, the
  /// heartbeat copy done as the bundled interpreter would.
  void use_interpreter(SessionOptions& with, const std::string& floppy_copy) const {
    const auto script = scripts_ / "interpreter.sh";
    write_file(script, "#!/bin/sh\ncase \"$2\" in *a:*) " + floppy_copy +
                           ";; *) cp NETZWACH.TMP NETZWACH.BCK;; esac\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    with.environment.emplace_back("COMSPEC", script.string());
  }

  /// Starts the program and waits until it has shown its first minute line and sleeps.
  std::unique_ptr<PtySession> start(const SessionOptions& with) const {
    auto session = std::make_unique<PtySession>(with);
    EXPECT_TRUE(session->wait_for_text(kFirstStamp)) << session->screen_text();
    EXPECT_TRUE(session->wait_until_settled()) << session->screen_text();
    return session;
  }

  /// Moves the clock into the next minute and wakes the program with an ordinary key, so
  /// that it writes the next minute line.
  void next_minute(PtySession& session) const {
    set_clock("2005-01-10 07:59:30");
    session.send("x");
    EXPECT_TRUE(session.wait_for_text("01-10-2005 07:59")) << session.screen_text();
    EXPECT_TRUE(session.wait_until_settled());
  }

  TempDir work_;
  TempDir floppy_;
  TempDir scripts_;
  std::filesystem::path clock_ = scripts_ / "clock";

  void SetUp() override { set_clock("2005-01-10 07:58:00"); }
};

class ConsoleDoubleBreak : public Console, public ::testing::WithParamInterface<int> {};

// The second Ctrl+C comes while the prompt pauses: it must not answer the prompt.
TEST_P(ConsoleDoubleBreak, OnlyAKeyAfterThePauseAnswersThePrompt) {
  const auto session = start(options());
  session->send(kCtrlC);
  sleep_ms(GetParam());
  session->send(kCtrlC);
  ASSERT_TRUE(session->wait_for_text(kKeyPrompt)) << session->screen_text();
  ASSERT_TRUE(session->wait_until_settled());
  EXPECT_FALSE(session->ended()) << "the prompt still waits\n" << session->screen_text();

  session->send("x");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(session->terminal_mode_restored());
}

INSTANTIATE_TEST_SUITE_P(GapMs, ConsoleDoubleBreak, ::testing::Values(20, 50, 80),
                         [](const ::testing::TestParamInfo<int>& gap) {
                           return std::to_string(gap.param) + "ms";
                         });

TEST_F(Console, CtrlCDuringThePromptsPauseDoesNotAnswerIt) {
  // The key has to land in the pause itself; on a busy machine a try may miss it.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto session = start(options());
    session->send(kCtrlC);
    ASSERT_TRUE(session->wait_for_text(kKeyPrompt)) << session->screen_text();
    const auto pausing = [&] {
      std::ifstream syscall("/proc/" + std::to_string(session->pid()) + "/syscall");
      long number = -1;
      return syscall >> number && number == SYS_clock_nanosleep;
    };
    if (!pausing()) {
      continue;
    }
    session->send(kCtrlC);
    if (!pausing()) {
      continue;
    }
    ASSERT_TRUE(session->wait_until_settled());
    EXPECT_FALSE(session->ended()) << "a Ctrl+C from the pause answered the prompt";
    session->send("x");
    EXPECT_EQ(session->wait_exit(), 0);
    return;
  }
  GTEST_SKIP() << "no key reached the pause in five tries";
}

// Ctrl+S is taken at the next step, not only when the program next sleeps: here the first
// start is caught after its floppy copy, before the heartbeat's first copy.
TEST_F(Console, CtrlSDuringTheFirstStartHoldsBeforeTheNextStep) {
  SessionOptions with = options();
  use_interpreter(with, ": > floppy-copying; sleep 0.2; : > floppy-copied");
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::filesystem::remove(work_ / "floppy-copying");
    std::filesystem::remove(work_ / "floppy-copied");
    std::filesystem::remove(work_ / "NETZWACH.DAT");
    std::filesystem::remove(work_ / "NETZWACH.TMP");
    std::filesystem::remove(work_ / "NETZWACH.BCK");
    with.directory = work_.path();
    PtySession session(with);
    ASSERT_TRUE(
        session.wait_until([&] { return std::filesystem::exists(work_ / "floppy-copying"); }));
    // Its output no longer read, the program waits for the answer to the cursor query that
    // follows the run; stopped there, it gets the key.
    ASSERT_TRUE(file_appears(work_ / "floppy-copied"));
    session.signal(SIGSTOP);
    for (int waited = 0; !session.keys_one_by_one() && waited < 1000; ++waited) {
      session.signal(SIGCONT);
      sleep_ms(1);
      session.signal(SIGSTOP);
    }
    if (std::filesystem::exists(work_ / "NETZWACH.BCK") || !session.keys_one_by_one()) {
      continue;  // it ran on too far before it was stopped
    }
    session.send(kCtrlS);
    session.signal(SIGCONT);
    ASSERT_TRUE(session.wait_until_settled());
    EXPECT_FALSE(session.find_row(kFirstStamp).has_value()) << session.screen_text();
    EXPECT_FALSE(std::filesystem::exists(work_ / "NETZWACH.BCK")) << "held before the copy";

    session.send("x");
    EXPECT_TRUE(session.wait_for_text(kFirstStamp)) << "the hold has ended\n"
                                                    << session.screen_text();
    return;
  }
  FAIL() << "the program never stopped in the first start";
}

TEST_F(Console, KeysTypedDuringACommandRunAreNeitherEchoedNorTaken) {
  const auto printer = scripts_ / "printer";
  write_file(printer, "");
  SessionOptions with = options();
  with.environment.emplace_back("NETZWACH_LPT1", printer.string());
  use_interpreter(with, ": > copying; sleep 1");
  PtySession session(with);
  ASSERT_TRUE(session.wait_until([&] { return std::filesystem::exists(work_ / "copying"); }));
  session.send(kCtrlP);
  ASSERT_TRUE(session.wait_for_text(kFirstStamp)) << session.screen_text();
  ASSERT_TRUE(session.wait_until_settled());
  next_minute(session);

  EXPECT_EQ(session.screen_text().find("^P"), std::string::npos) << session.screen_text();
  EXPECT_EQ(read_file(printer), "") << "Ctrl+P typed during the run switched the echo on";
}

struct WayOut {
  const char* name;
  int signal_number;
};

class ConsoleWayOut : public Console, public ::testing::WithParamInterface<WayOut> {};

// Every way out puts the terminal back: its mode as `stty -g` shows it, and no scroll region.
TEST_P(ConsoleWayOut, LeavesTheTerminalAsItWasFound) {
  const auto session = start(options());
  ASSERT_TRUE(session->keys_one_by_one());
  session->signal(GetParam().signal_number);
  EXPECT_EQ(session->wait_exit(), -GetParam().signal_number);
  EXPECT_TRUE(session->terminal_mode_restored());
  EXPECT_TRUE(session->whole_screen_scrolls()) << "the scroll region is still set";
}

INSTANTIATE_TEST_SUITE_P(Signals, ConsoleWayOut,
                         ::testing::Values(WayOut{"Quit", SIGQUIT}, WayOut{"Abort", SIGABRT},
                                           WayOut{"Alarm", SIGALRM}),
                         [](const ::testing::TestParamInfo<WayOut>& way) {
                           return std::string(way.param.name);
                         });

TEST_F(Console, CtrlCBeforeTheFirstStepLeavesTheTerminalAsItWasFound) {
  PtySession session(options());
  // Unanswered, the program waits for the cursor report of its start-up.
  ASSERT_TRUE(session.wait_until_asleep());
  session.signal(SIGINT);
  EXPECT_EQ(session.wait_exit(), -SIGINT);
  EXPECT_TRUE(session.terminal_mode_restored());
}

TEST_F(Console, AStopPutsTheTerminalBackAndTheContinueSetsItUpAgain) {
  SessionOptions with = options();
  with.as_job = true;
  const auto session = start(with);
  const int last_row = session->last_used_row();
  session->signal(SIGTSTP);
  ASSERT_TRUE(session->wait_until([&] { return session->process_state() == 'T'; }));
  EXPECT_TRUE(session->terminal_mode_restored()) << "stopped with the terminal as it was";

  session->signal(SIGCONT);
  ASSERT_TRUE(session->wait_until_settled());
  EXPECT_TRUE(session->keys_one_by_one()) << "the program's mode again";
  session->send(kCtrlC);
  ASSERT_TRUE(session->wait_for_text(kInterrupted)) << session->screen_text();
  EXPECT_EQ(session->find_row(kInterrupted), last_row + 1) << session->screen_text();
}

TEST_F(Console, AContinueSetsTheModeAgainThatAnotherProgramChanged) {
  const auto session = start(options());
  session->signal(SIGSTOP);
  ASSERT_TRUE(session->wait_until([&] { return session->process_state() == 'T'; }));
  session->reset_terminal_mode();
  session->signal(SIGCONT);
  ASSERT_TRUE(session->wait_until_settled());
  EXPECT_TRUE(session->keys_one_by_one());
}

// On the real clock, so that the program as built (statically linked) reads the terminfo entry.
TEST_F(Console, TerminfoPaddingIsNeverShown) {
  SessionOptions with = options();
  with.fake_time_file.reset();
  with.environment.emplace_back("TERM", "vt100");
  PtySession session(with);
  ASSERT_TRUE(session.wait_until([&] {
    return std::regex_search(session.screen_text(),
                             std::regex("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d"));
  })) << session.screen_text();
  ASSERT_TRUE(session.wait_until_settled());
  EXPECT_EQ(session.screen_text().find("$<"), std::string::npos) << session.screen_text();
  EXPECT_EQ(session.output_bytes().find("$<"), std::string::npos);
}

TEST_F(Console, AfterAResizeTheStampsStayInTheVisibleWindow) {
  const auto session = start(options());
  session->resize(80, 15);
  ASSERT_TRUE(session->wait_until_settled());
  next_minute(*session);
  const auto row = session->find_row("01-10-2005 07:59");
  ASSERT_TRUE(row.has_value()) << session->screen_text();
  EXPECT_LE(*row, 14) << session->screen_text();
  EXPECT_EQ(session->row(15), "") << "the bottom row stays blank";
}

TEST_F(Console, RedirectedOutputIsWrittenByTheLine) {
  const auto output = scripts_ / "output.txt";
  const auto trace = scripts_ / "trace.txt";
  SessionOptions with = options();
  with.stdout_to_file = output;
  with.fake_time_file.reset();
  with.program = "/usr/bin/strace";
  with.arguments = {"-f", "-qq", "-e", "trace=write", "-o", trace.string(), kNetzwachProgram};
  PtySession session(with);
  ASSERT_TRUE(session.wait_until([&] {
    const std::string text = read_file(output);
    return std::regex_search(text, std::regex("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d\r\n"));
  })) << read_file(output);

  std::ifstream lines(trace);
  int writes = 0;
  for (std::string line; std::getline(lines, line);) {
    writes += std::regex_search(line, std::regex("write\\(1,")) ? 1 : 0;
  }
  const std::string text = read_file(output);
  int line_ends = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 1)) {
    ++line_ends;
  }
  EXPECT_GE(line_ends, 19) << text;
  EXPECT_LE(writes, line_ends) << "one write per line at most";
}

// On the real clock: the program as built, linked statically, converts through iconv too.
TEST_F(Console, ALatin1TerminalGetsLatin1Bytes) {
  const TempDir locales;
  const std::string build = "localedef -i de_DE -f ISO-8859-1 " +
                            (locales.path() / "de_DE.ISO-8859-1").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  SessionOptions with = options();
  with.fake_time_file.reset();
  with.environment.emplace_back("LOCPATH", locales.path().string());
  with.environment.emplace_back("LC_ALL", "de_DE.ISO-8859-1");
  with.environment.emplace_back("COMSPEC", (scripts_ / "missing.exe").string());
  PtySession session(with);
  ASSERT_TRUE(session.wait_until(
      [&] { return session.output_bytes().find("Beliebige Taste") != std::string::npos; }));
  EXPECT_NE(session.output_bytes().find("Unzul\xE4ssiger Funktionsaufruf"), std::string::npos);
  EXPECT_NE(session.output_bytes().find("dr\xFC"
                                        "cken"),
            std::string::npos);
  EXPECT_EQ(session.output_bytes().find("\xC3\xA4"), std::string::npos) << "no UTF-8";
}

}  // namespace
}  // namespace netzwach::e2e
