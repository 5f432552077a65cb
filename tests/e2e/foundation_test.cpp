// The program as a user meets it in a terminal: the banner, the keys that stop and hold it,
// and the ways it ends. What the program shows below the banner (its records and minute
// lines) is left to the tests of those steps; these look at the banner rows and at the rows
// that follow the last one written.
#include <signal.h>

#include <gtest/gtest.h>

#include <memory>

#include "case_name.h"
#include "program_screen.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::TempDir;

constexpr std::string_view kTitle =
    "Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.";

class Foundation : public ::testing::Test {
 protected:
  SessionOptions options() const {
    SessionOptions options = netzwach_in(work_.path(), floppy_.path());
    options.fake_time = "@2005-01-10 07:58:00";
    return options;
  }

  /// Starts the program and waits until it has shown its first minute line and sleeps.
  std::unique_ptr<PtySession> start(const SessionOptions& with) {
    auto session = std::make_unique<PtySession>(with);
    EXPECT_TRUE(session->wait_for_text("Siehe auch ")) << session->screen_text();
    // The first minute line ends the start-up; before it the program may be waiting for a
    // command run or for the terminal's answer to a cursor query.
    EXPECT_TRUE(session->wait_for_text("01-10-2005 07:58")) << session->screen_text();
    EXPECT_TRUE(session->wait_until_settled()) << session->screen_text();
    return session;
  }
  std::unique_ptr<PtySession> start() { return start(options()); }

  static void expect_banner(const PtySession& session) {
    EXPECT_EQ(session.row(1), kTitle);
    EXPECT_TRUE(session.row(2).ends_with("Version 1.0 vom 11. Januar 2005.")) << session.row(2);
    EXPECT_TRUE(session.row(3).starts_with("Siehe auch ")) << session.row(3);
  }

  /// Ctrl+C, and the row the break report stands on, which must follow the last row written.
  static int break_and_find_report(PtySession& session) {
    const int last_row = session.last_used_row();
    session.send(kCtrlC);
    if (!session.wait_for_text(kInterrupted)) {
      ADD_FAILURE() << "no break report\n" << session.screen_text();
      return last_row + 1;
    }
    const int row = *session.find_row(kInterrupted);
    EXPECT_GE(row, last_row + 1) << session.screen_text();
    EXPECT_EQ(session.row(row), kInterrupted) << "at column 1, alone on its row";
    EXPECT_NE(session.row(row - 1), "") << "no empty row before it\n" << session.screen_text();
    return row;
  }

  /// Types `keys` and waits until the program has done with them.
  static bool press(PtySession& session, std::string_view keys) {
    session.send(keys);
    return session.wait_until_settled();
  }

  /// Ctrl+C, and on to the key prompt, waiting for the key; the row of the break report.
  static int reach_key_prompt(PtySession& session) {
    const int row = break_and_find_report(session);
    EXPECT_TRUE(session.wait_for_text(kKeyPrompt)) << session.screen_text();
    EXPECT_EQ(session.row(row + 1), kKeyPrompt);
    EXPECT_TRUE(session.wait_until_settled()) << "waits for the key";
    return row;
  }

  TempDir work_;
  TempDir floppy_;
};

TEST_F(Foundation, ClearsTheScreenAndShowsTheBannerOnTheFirstRows) {
  SessionOptions with = options();
  for (int row = 1; row <= 25; ++row) {
    with.screen_before += "\r\nC:\\> alte Zeile " + std::to_string(row);
  }
  const auto session = start(with);
  expect_banner(*session);
  EXPECT_FALSE(session->find_row("alte Zeile").has_value()) << session->screen_text();
}

class FoundationArguments : public Foundation,
                            public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FoundationArguments, ChangeNothing) {
  SessionOptions with = options();
  with.arguments = GetParam();
  const auto session = start(with);
  expect_banner(*session);
  reach_key_prompt(*session);
}

INSTANTIATE_TEST_SUITE_P(Lists, FoundationArguments,
                         ::testing::Values(std::vector<std::string>{"/?"},
                                           std::vector<std::string>{"NETZWACH.DAT", "a:\\"},
                                           std::vector<std::string>{""}),
                         [](const auto& param_info) {
                           return netzwach::testing::list_name(param_info.param);
                         });

TEST_F(Foundation, CtrlCInterruptsAndOneKeyEndsWithTheTerminalRestored) {
  const auto session = start();
  const int row = reach_key_prompt(*session);
  EXPECT_FALSE(session->ended()) << "waits for the key";

  session->send("x");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(session->terminal_mode_restored());
  expect_banner(*session);
  EXPECT_EQ(session->cursor(), (ScreenPosition{row + 2, 1})) << "the prompt's row is ended";
}

TEST_F(Foundation, CtrlCAtTheKeyPromptCountsAsTheKey) {
  const auto session = start();
  reach_key_prompt(*session);
  session->send(kCtrlC);
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(session->terminal_mode_restored());
}

TEST_F(Foundation, CtrlCDuringAHoldOnlyEndsIt) {
  const auto session = start();
  ASSERT_TRUE(press(*session, kCtrlS));
  ASSERT_TRUE(press(*session, kCtrlC));
  EXPECT_FALSE(session->find_row(kInterrupted).has_value()) << session->screen_text();
  EXPECT_FALSE(session->ended());

  break_and_find_report(*session);
}

TEST_F(Foundation, AnyOtherKeyEndsAHold) {
  const auto session = start();
  ASSERT_TRUE(press(*session, kCtrlS));
  ASSERT_TRUE(press(*session, "a"));
  // Held, this Ctrl+C would only end the hold.
  break_and_find_report(*session);
}

TEST_F(Foundation, CtrlSAgainDoesNotEndAHold) {
  const auto session = start();
  ASSERT_TRUE(press(*session, kCtrlS));
  ASSERT_TRUE(press(*session, kCtrlS));
  ASSERT_TRUE(press(*session, kCtrlC));
  EXPECT_FALSE(session->find_row(kInterrupted).has_value()) << session->screen_text();
}

TEST_F(Foundation, KeysComeFromTheTerminalWhenStandardInputIsRedirected) {
  SessionOptions with = options();
  with.stdin_from_null = true;
  const auto session = start(with);
  ASSERT_TRUE(press(*session, kCtrlS));
  ASSERT_TRUE(press(*session, kCtrlC));
  EXPECT_FALSE(session->find_row(kInterrupted).has_value()) << session->screen_text();

  const int row = break_and_find_report(*session);
  // With input redirected there is no key prompt: the program ends at once.
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(session->row(row + 1), "");
  EXPECT_FALSE(session->find_row(kKeyPrompt).has_value());
  EXPECT_TRUE(session->terminal_mode_restored());
}

enum class Situation { Running, Held, AtKeyPrompt };

struct QuietEndCase {
  int signal_number;
  Situation situation;
};

class FoundationQuietEnd : public Foundation, public ::testing::WithParamInterface<QuietEndCase> {};

// As when the power goes, but with the terminal put back: nothing more on the screen.
TEST_P(FoundationQuietEnd, EndsWithExitCodeZeroAndTheTerminalRestored) {
  const auto session = start();
  if (GetParam().situation == Situation::Held) {
    ASSERT_TRUE(press(*session, kCtrlS));
  } else if (GetParam().situation == Situation::AtKeyPrompt) {
    reach_key_prompt(*session);
  }
  const std::string before = session->screen_text();
  session->signal(GetParam().signal_number);
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(session->screen_text(), before);
  EXPECT_TRUE(session->terminal_mode_restored());
}

constexpr auto kFoundationQuietEndNames = [](const auto& param_info) {
  constexpr const char* kSituations[] = {"Running", "Held", "AtKeyPrompt"};
  return std::string(sigabbrev_np(param_info.param.signal_number)) +
         kSituations[static_cast<int>(param_info.param.situation)];
};

INSTANTIATE_TEST_SUITE_P(Table, FoundationQuietEnd,
                         ::testing::Values(QuietEndCase{SIGTERM, Situation::Running},
                                           QuietEndCase{SIGHUP, Situation::Running},
                                           QuietEndCase{SIGTERM, Situation::Held},
                                           QuietEndCase{SIGHUP, Situation::Held},
                                           QuietEndCase{SIGTERM, Situation::AtKeyPrompt}),
                         kFoundationQuietEndNames);

TEST_F(Foundation, ACrashSignalRestoresTheTerminal) {
  const auto session = start();
  ASSERT_FALSE(session->terminal_mode_restored()) << "the program reads keys one by one";
  session->signal(SIGSEGV);
  const auto code = session->wait_exit();
  ASSERT_TRUE(code.has_value()) << "a crash ends the program";
  EXPECT_NE(*code, 0);
  EXPECT_TRUE(session->terminal_mode_restored());
}

}  // namespace
}  // namespace netzwach::e2e
