// Where the interpreter's messages land when the program runs as a service: on the program's
// screen when that is a terminal, whatever its standard error is; in the journal, without a
// terminal, as readable lines of the locale's character set.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A minute stamp, as the heartbeat loop shows it on a line of its own.
const std::string kStamp = "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d";

// A stamp on a line of its own in a stream whose lines end with `line_end`.
std::regex stamp_line(const std::string& line_end) {
  return std::regex(line_end + kStamp + line_end);
}

struct MissingStick {
  std::string name;
  bool drive_mapped;    ///< NETZWACH_DRIVE_A names a folder that is not there (no stick)
  std::string message;  ///< what the interpreter says, as the screen shows it
};

void PrintTo(const MissingStick& stick, std::ostream* out) {
  *out << stick.name;
}

const MissingStick kMissingSticks[] = {
    {"DriveNotMapped", false, "Ungültige Laufwerksangabe - A:"},
    {"StickAbsent", true, "Laufwerk nicht bereit - A:"},
};

/// A restart, so that the banner, the interpreter's message and the stamp follow each other.
class ServiceStreams : public ::testing::TestWithParam<MissingStick> {
 protected:
  ServiceStreams() {
    write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
    write_file(work_ / "NETZWACH.TMP", "01-10-2005 17:31\r\n");
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> entries{"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8", "TERM=dumb"};
    if (GetParam().drive_mapped) {
      entries.push_back("NETZWACH_DRIVE_A=" + (scratch_ / "stick").string());
    }
    return entries;
  }

  TempDir work_;
  TempDir scratch_;
};

TEST_P(ServiceStreams, OnATerminalTheMessageIsOnTheScreenThoughStandardErrorIsAFile) {
  const auto errors = scratch_ / "stderr.txt";
  SessionOptions with;
  with.program = "/bin/sh";
  with.arguments = {"-c", "exec \"$0\" 2>\"$1\"", kNetzwachProgram, errors.string()};
  with.directory = work_.path();
  if (GetParam().drive_mapped) {
    with.environment = {{"NETZWACH_DRIVE_A", (scratch_ / "stick").string()}};
  }
  PtySession session(with);
  // The heartbeat copy comes after the floppy copy; once it is done, the stamp is shown.
  ASSERT_TRUE(session.wait_until([&] { return !read_file(work_ / "NETZWACH.BCK").empty(); }));
  ASSERT_TRUE(session.wait_until_settled()) << session.screen_text();

  const std::optional<int> message_row = session.find_row(GetParam().message);
  ASSERT_TRUE(message_row.has_value()) << session.screen_text();
  EXPECT_TRUE(session.row(3).starts_with("Siehe auch ")) << session.screen_text();
  EXPECT_GT(*message_row, 3) << session.screen_text();
  const int stamp_row = session.last_used_row();
  EXPECT_GT(stamp_row, *message_row) << session.screen_text();
  EXPECT_TRUE(std::regex_match(session.row(stamp_row), std::regex(kStamp)))
      << session.screen_text();
  // The program itself had nothing to report.
  EXPECT_EQ(read_file(errors), "");
}

/// Netzwach as a service on a machine without a terminal: no controlling terminal, standard
/// input /dev/null, standard output and error one stream. What it and the interpreter wrote
/// there, once the first stamp came, and its exit code after SIGTERM.
struct HeadlessRun {
  std::string output;
  std::optional<int> exit_code;
};

HeadlessRun run_headless(const std::filesystem::path& directory,
                         std::vector<std::string> environment, bool as_journal) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return {};
  }
  // systemd names the journal stream by its device and inode. A variable inherited from a
  // service names a stream the child does not write to: here the socket's other end.
  struct stat stream {};
  fstat(as_journal ? ends[1] : ends[0], &stream);
  environment.push_back("JOURNAL_STREAM=" + std::to_string(stream.st_dev) + ":" +
                        std::to_string(stream.st_ino));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string program = kNetzwachProgram;
  std::vector<char*> argv{program.data(), nullptr};
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  pid_t child = -1;
  const int failure =
      posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[1]);
  HeadlessRun run;
  if (failure != 0) {
    close(ends[0]);
    return run;
  }

  // Until the first stamp line (it follows the floppy copy), or patience runs out.
  const std::regex stamp = stamp_line("\r?\n");
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!std::regex_search(run.output, stamp) && std::chrono::steady_clock::now() < give_up) {
    pollfd readable{ends[0], POLLIN, 0};
    if (poll(&readable, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t count = read(ends[0], buffer, sizeof buffer);
      if (count <= 0) {
        break;
      }
      run.output.append(buffer, static_cast<std::size_t>(count));
    }
  }
  kill(child, SIGTERM);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  }
  close(ends[0]);
  return run;
}

TEST_P(ServiceStreams, InTheJournalProgramAndInterpreterWriteLinesOfTheLocalesCharset) {
  const HeadlessRun run = run_headless(work_.path(), environment(), true);
  EXPECT_NE(run.output.find("\n" + GetParam().message + "\n"), std::string::npos) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, stamp_line("\n"))) << run.output;
  EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;
  EXPECT_EQ(run.exit_code, 0);
}

TEST_P(ServiceStreams, ToAStreamThatIsNotTheJournalBothKeepCodePage437) {
  const HeadlessRun run = run_headless(work_.path(), environment(), false);
  std::string in_code_page = GetParam().message;
  const std::size_t umlaut = in_code_page.find("ü");
  if (umlaut != std::string::npos) {
    in_code_page.replace(umlaut, 2, "\x81");
  }
  EXPECT_NE(run.output.find("\r\n" + in_code_page + "\r\n"), std::string::npos) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, stamp_line("\r\n"))) << run.output;
  EXPECT_EQ(run.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ServiceStreams, ::testing::ValuesIn(kMissingSticks),
                         [](const ::testing::TestParamInfo<MissingStick>& stick) {
                           return stick.param.name;
                         });

}  // namespace
}  // namespace netzwach::e2e
