// Command runs as the user sees them: what the interpreter writes stands among the program's
// own lines, and Ctrl+C during a run reaches the interpreter alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kProtocol = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";

/// A restart, so that nothing but the program's minute lines and the interpreter's output
/// follow the banner.
class CommandRuns : public ::testing::Test {
 protected:
  CommandRuns() {
    write_file(work_ / "NETZWACH.DAT", kProtocol);
    write_file(work_ / "NETZWACH.TMP", "01-10-2005 17:31\r\n");
  }

  SessionOptions options() const {
    SessionOptions options;
    options.program = kNetzwachProgram;
    options.directory = work_.path();
    options.fake_time = "@2005-01-11 07:55:00";
    return options;
  }

  /// A stand-in interpreter: a shell script with `body`, given as COMSPEC.
  void use_interpreter_script(SessionOptions& with, const std::string& body) {
    const auto script = scripts_ / "interpreter.sh";
    write_file(script, "#!/bin/sh\n" + body);
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    with.environment.emplace_back("COMSPEC", script.string());
  }

  TempDir work_;
  TempDir scripts_;
};

TEST_F(CommandRuns, TheInterpretersMessageStandsAtTheOutputPosition) {
  // Drive A: is not mapped: the bundled interpreter says so on the screen.
  PtySession session(options());
  ASSERT_TRUE(session.wait_until([&] { return session.find_row("01-11-2005 07:55").has_value(); }))
      << session.screen_text();
  ASSERT_TRUE(session.wait_until_settled());

  EXPECT_TRUE(session.row(3).starts_with("Siehe auch ")) << session.screen_text();
  EXPECT_NE(session.row(4), "") << session.screen_text();
  const int stamp_row = session.find_row("01-11-2005 07:55").value_or(0);
  EXPECT_GT(stamp_row, 4) << session.screen_text();
  EXPECT_EQ(session.last_used_row(), stamp_row) << session.screen_text();
  EXPECT_EQ(session.row(25), "");
  // The copy that failed did not stop the program: the heartbeat copy after it ran and took
  // the minute this start put into the temp file.
  EXPECT_EQ(read_file(work_ / "NETZWACH.BCK"), "01-11-2005 07:55\r\n");
}

TEST_F(CommandRuns, CtrlCDuringARunReachesTheInterpreterOnly) {
  SessionOptions with = options();
  // The floppy copy waits long; the other runs end at once.
  use_interpreter_script(with, "case \"$2\" in *a:*) echo Kopie laeuft; exec sleep 60;; esac\n");
  PtySession session(with);
  ASSERT_TRUE(session.wait_for_text("Kopie laeuft")) << session.screen_text();

  session.send("\x03");
  EXPECT_TRUE(session.wait_until([&] { return session.find_row("01-11-2005 07:55").has_value(); }))
      << session.screen_text();
  EXPECT_FALSE(session.find_row("*Unterbrochen*").has_value()) << session.screen_text();
  EXPECT_FALSE(session.ended());
  // The program's own Ctrl+C works again after the run.
  ASSERT_TRUE(session.wait_until_settled());
  session.send("\x03");
  EXPECT_TRUE(session.wait_for_text("*Unterbrochen*")) << session.screen_text();
}

TEST_F(CommandRuns, AComspecNamingNoFileStopsWithError5) {
  SessionOptions with = options();
  with.environment.emplace_back("COMSPEC", (scripts_ / "missing.exe").string());
  PtySession session(with);
  EXPECT_TRUE(session.wait_for_text("Unzulässiger Funktionsaufruf in Zeile "))
      << session.screen_text();
  EXPECT_TRUE(session.wait_for_text("Beliebige Taste zum Fortsetzen drücken"));
  // The prompt empties what was typed before it: the key comes once it waits.
  ASSERT_TRUE(session.wait_until_settled());
  session.send(" ");
  EXPECT_EQ(session.wait_exit(), 5);
}

TEST_F(CommandRuns, WithOutputRedirectedTheReportGoesToTheFileAndTheProgramEndsAtOnce) {
  write_file(work_ / "NETZWACH.TMP", "\x1a");
  SessionOptions with = options();
  with.stdout_to_file = scripts_ / "output.txt";
  PtySession session(with);
  EXPECT_EQ(session.wait_exit(), 62);

  const std::string output = read_file(scripts_ / "output.txt");
  EXPECT_NE(output.find("\r\nEingabe nach Dateiende in Zeile Keine Zeilennummer in Modul "
                        "NETZWACH an Adresse 1F05:0218\r\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("Beliebige Taste"), std::string::npos);
  EXPECT_EQ(read_file(work_ / "NETZWACH.DAT"), kProtocol);
}

}  // namespace
}  // namespace netzwach::e2e
