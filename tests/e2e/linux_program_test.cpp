// Netzwach as a Linux program: how it ends and what its exit code says, its two command-line
// requests, one copy per directory, a SIGHUP ignored by nohup, and the report line on a
// standard error that is not the terminal (the journal, under systemd).
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "program_screen.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::string_view kAlreadyRunning = "Netzwach läuft in diesem Verzeichnis bereits.";

/// Every file in `directory` with its bytes.
std::map<std::string, std::string> files_in(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files[entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

/// Watches a directory for any change made in it, from now on.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const std::filesystem::path& directory)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(
        inotify_add_watch(fd_, directory.c_str(),
                          IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVE | IN_ATTRIB | IN_CLOSE_WRITE),
        0);
  }
  ~DirectoryWatch() { close(fd_); }
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  bool saw_a_change() const {
    char events[4096];
    return read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
};

class LinuxProgram : public ::testing::Test {
 protected:
  SessionOptions options(const std::string& fake_time = "@2005-01-10 07:58:10") const {
    SessionOptions options = netzwach_in(work_.path(), floppy_.path());
    options.fake_time = fake_time;
    return options;
  }
  /// The same program started through the shell `script` ("$0" is the program, "$1" the
  /// file aside), as a login script or nohup would start it.
  SessionOptions through_shell(const std::string& script, const std::string& fake_time) const {
    SessionOptions with = options(fake_time);
    with.program = "/bin/sh";
    with.arguments = {"-c", script, kNetzwachProgram, (aside_ / "stderr.txt").string()};
    return with;
  }

  std::string file(const std::string& name) const { return read_file(work_ / name); }

  TempDir work_;
  TempDir floppy_;
  TempDir aside_;
};

class QuietEndSignal : public LinuxProgram, public ::testing::WithParamInterface<int> {};

// A shutdown (SIGTERM) or a hang-up ends it as a power cut would, but with every file whole:
// the next start records the last minute seen.
TEST_P(QuietEndSignal, EndsWithZeroAndTheNextStartRecordsTheLastMinute) {
  auto first = start_until_stamp(options(), "01-10-2005 07:58");
  first->signal(GetParam());
  EXPECT_EQ(first->wait_exit(), 0);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:58\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 07:58\r\n");

  start_until_stamp(options("@2005-01-11 07:55:00"), "01-11-2005 07:55");
  EXPECT_EQ(file("NETZWACH.DAT"),
            kFirstStartRecord + "Aus: 01-10-2005 07:58\r\n\r\nAn:  01-11-2005 07:55\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuietEndSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGTERM ? "Term" : "HangUp");
                         });

struct RequestCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string first_line;
};

class CommandLineRequest : public LinuxProgram,
                           public ::testing::WithParamInterface<RequestCase> {};

// Asking for help must not record a start that no switch-on caused: no file is touched and the
// screen is not even cleared.
TEST_P(CommandLineRequest, AnswersAndTouchesNoFile) {
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  write_file(work_ / "NETZWACH.TMP", "01-10-2005 17:31\r\n");
  const auto before = files_in(work_.path());
  const DirectoryWatch watch(work_.path());
  const DirectoryWatch floppy_watch(floppy_.path());

  SessionOptions with = options();
  with.arguments = GetParam().arguments;
  with.screen_before = "vorher\r\n";
  PtySession session(with);
  EXPECT_EQ(session.wait_exit(), 0);

  EXPECT_EQ(session.row(1), "vorher");
  EXPECT_EQ(session.row(2), GetParam().first_line) << session.screen_text();
  EXPECT_EQ(files_in(work_.path()), before);
  EXPECT_FALSE(watch.saw_a_change());
  EXPECT_FALSE(floppy_watch.saw_a_change());
  EXPECT_TRUE(files_in(floppy_.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRequest,
    ::testing::Values(
        RequestCase{"Help", {"--help"}, "Aufruf: netzwach [--help | --version]"},
        RequestCase{"ShortHelp", {"-h"}, "Aufruf: netzwach [--help | --version]"},
        RequestCase{"Version", {"--version"}, "netzwach 1.0.0"},
        RequestCase{"ShortVersion", {"-V"}, "netzwach 1.0.0"},
        // Other arguments are still ignored; the first request among them is answered.
        RequestCase{"AfterOtherArguments", {"egal", "-V", "--help"}, "netzwach 1.0.0"}),
    [](const ::testing::TestParamInfo<RequestCase>& param) { return param.param.name; });

TEST_F(LinuxProgram, ASecondInstanceIsRefusedWith99AndChangesNoByte) {
  auto first = start_until_stamp(options(), "01-10-2005 07:58");
  const auto before = files_in(work_.path());
  const DirectoryWatch watch(work_.path());

  SessionOptions with = options("@2005-01-10 07:59:30");
  with.screen_before = "vorher\r\n";
  PtySession second(with);
  EXPECT_EQ(second.wait_exit(), 99);
  EXPECT_EQ(second.row(1), "vorher");
  EXPECT_EQ(second.row(2), kAlreadyRunning) << second.screen_text();
  EXPECT_EQ(files_in(work_.path()), before);
  EXPECT_FALSE(watch.saw_a_change());

  // The first one runs on; once it is gone (a power cut leaves no lock) a start works again.
  EXPECT_FALSE(first->ended());
  first->kill_hard();
  start_until_stamp(options("@2005-01-11 07:55:00"), "01-11-2005 07:55");
  EXPECT_EQ(file("NETZWACH.DAT"),
            kFirstStartRecord + "Aus: 01-10-2005 07:58\r\n\r\nAn:  01-11-2005 07:55\r\n");
}

TEST_F(LinuxProgram, AnotherDirectoryIsAnotherInstance) {
  auto first = start_until_stamp(options(), "01-10-2005 07:58");
  TempDir other;
  SessionOptions with = options();
  with.directory = other.path();
  start_until_stamp(with, "01-10-2005 07:58");
  EXPECT_EQ(read_file(other / "NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_FALSE(first->ended());
}

TEST_F(LinuxProgram, UnderNohupAHangUpDoesNotEndIt) {
  auto session = start_until_stamp(
      through_shell("trap '' HUP; exec \"$0\"", "@2005-01-10 07:58:10"), "01-10-2005 07:58");
  session->signal(SIGHUP);
  EXPECT_FALSE(session->wait_exit(1s).has_value()) << "a hang-up ended it";
  // It still takes keys and ends on SIGTERM as ever.
  session->send("\x13");
  ASSERT_TRUE(session->wait_until_settled());
  session->signal(SIGTERM);
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:58\r\n");
}

struct ReportCase {
  std::string name;
  std::string temp_file;               ///< written before the start, when not empty
  std::optional<std::string> comspec;  ///< the interpreter named
  int exit_code;
  std::string line;      ///< the report's line, as standard error gets it
  std::string appended;  ///< what this start appended to the protocol before it failed
};

class ReportOnStandardError : public LinuxProgram,
                              public ::testing::WithParamInterface<ReportCase> {};

// Under systemd nobody may watch the console while the stop waits for its key; the journal
// shows the line. The screen gets the report and the prompt as before.
TEST_P(ReportOnStandardError, WhenItIsNotTheTerminalItGetsTheReportLine) {
  const ReportCase& c = GetParam();
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  if (!c.temp_file.empty()) {
    write_file(work_ / "NETZWACH.TMP", c.temp_file);
  }
  SessionOptions with = through_shell("exec \"$0\" 2>\"$1\"", "@2005-01-11 07:55:00");
  if (c.comspec) {
    with.environment.emplace_back("COMSPEC", *c.comspec);
  }
  PtySession session(with);
  ASSERT_TRUE(session.wait_for_text(kKeyPrompt)) << session.screen_text();
  EXPECT_EQ(read_file(aside_ / "stderr.txt"), c.line + "\n");
  EXPECT_TRUE(session.find_row(c.line.substr(0, 20)).has_value()) << session.screen_text();

  ASSERT_TRUE(session.wait_until_settled());
  session.send("x");
  EXPECT_EQ(session.wait_exit(), c.exit_code);
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord + c.appended);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportOnStandardError,
    ::testing::Values(
        ReportCase{"TempFileStartingWithTheEndMark",
                   "\x1a"
                   "01-10-2005 17:31\r\n",
                   std::nullopt, 62,
                   "Eingabe nach Dateiende in Zeile Keine Zeilennummer in Modul NETZWACH an "
                   "Adresse 1F05:0218",
                   ""},
        // The message's umlaut comes out in UTF-8, as on the screen.
        ReportCase{"InterpreterMissing", "01-10-2005 17:31\r\n", "/nonexistent/command.com", 5,
                   "Unzulässiger Funktionsaufruf in Zeile Keine Zeilennummer in Modul NETZWACH "
                   "an Adresse 1F05:0300",
                   "Aus: 01-10-2005 17:31\r\n\r\nAn:  01-11-2005 07:55\r\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& param) { return param.param.name; });

}  // namespace
}  // namespace netzwach::e2e
