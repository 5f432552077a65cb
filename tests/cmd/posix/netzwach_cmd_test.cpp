// The built netzwach-cmd, run as the program runs it.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cmd_test_support.h"
#include "fake_platform.h"
#include "platform/posix/posix_process.h"
#include "services/command_run.h"
#include "temp_dir.h"

namespace netzwach {
namespace {

using testing::read_file;
using testing::write_file;

const std::string kInterpreter = NETZWACH_CMD_PATH;
const std::string kOld = "alter Inhalt, der l\344nger ist als der neue\r\n";
const std::string kEveryByte = testing::every_byte_value(std::size_t{256} * 3);

struct Ran {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class NetzwachCmd : public ::testing::Test {
 protected:
  NetzwachCmd() : here_(work_.path()) { std::filesystem::create_directory(work_ / "stick"); }

  // Runs the interpreter with `arguments` in the working directory and the environment given.
  Ran run(const std::vector<std::string>& arguments) const {
    const std::string out = (streams_ / "out").string();
    const std::string err = (streams_ / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> owned_argv{kInterpreter};
    owned_argv.insert(owned_argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(owned_argv.size() + 1);
    for (std::string& each : owned_argv) {
      argv.push_back(each.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> owned_env = environment;
    std::vector<char*> envp;
    envp.reserve(owned_env.size() + 1);
    for (std::string& each : owned_env) {
      envp.push_back(each.data());
    }
    envp.push_back(nullptr);

    Ran ran;
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, kInterpreter.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      ADD_FAILURE() << "cannot start " << kInterpreter;
      return ran;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ran.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = read_file(streams_ / "out");
    ran.err = read_file(streams_ / "err");
    return ran;
  }
  Ran run_line(const std::string& line) const { return run({"/C", line}); }
  std::string file(const std::string& name) const { return read_file(work_ / name); }

  testing::TempDir work_;
  testing::TempDir streams_;
  testing::CurrentDirectory here_;
  std::vector<std::string> environment{"NETZWACH_DRIVE_A=" + (work_ / "stick").string()};
};

TEST_F(NetzwachCmd, HeartbeatCopyCopiesEveryByteValueOverTheBackup) {
  write_file(work_ / "NETZWACH.TMP", kEveryByte);
  write_file(work_ / "NETZWACH.BCK", kOld);
  const Ran ran = run_line("copy NETZWACH.TMP NETZWACH.BCK >nul");
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(file("NETZWACH.BCK"), kEveryByte);
}

TEST_F(NetzwachCmd, FloppyCopyGoesToTheMappedDriveA) {
  write_file(work_ / "NETZWACH.DAT", kEveryByte);
  write_file(work_ / "stick" / "NETZWACH.DAT", kOld);
  const Ran ran = run_line("copy NETZWACH.DAT a:\\NETZWACH.DAT >nul");
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(file("stick/NETZWACH.DAT"), kEveryByte);
}

TEST_F(NetzwachCmd, WithoutRedirectionTheCountGoesToStandardOutput) {
  write_file(work_ / "NETZWACH.TMP", "x");
  // The words may also come as separate arguments, as a shell passes them.
  const Ran ran = run({"/c", "copy", "NETZWACH.TMP", "NETZWACH.BCK"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.out, "        1 Datei(en) kopiert\r\n");
}

TEST_F(NetzwachCmd, AMissingSourceIsReportedOnStandardErrorAndTheTargetStays) {
  write_file(work_ / "NETZWACH.BCK", kOld);
  const Ran ran = run_line("copy NETZWACH.TMP NETZWACH.BCK >nul");
  EXPECT_EQ(ran.exit_code, 1);
  EXPECT_EQ(ran.err, "Datei nicht gefunden - NETZWACH.TMP\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), kOld);
}

TEST_F(NetzwachCmd, AnUnmappedDriveIsReportedOnStandardError) {
  write_file(work_ / "NETZWACH.DAT", kEveryByte);
  environment.clear();
  const Ran ran = run_line("copy NETZWACH.DAT a:\\NETZWACH.DAT >nul");
  EXPECT_EQ(ran.exit_code, 1);
  // Redirected, a message is code page 437 like the program's own output.
  EXPECT_EQ(ran.err, "Ung\x81ltige Laufwerksangabe - A:\r\n");
  EXPECT_EQ(ran.out, "");
  EXPECT_TRUE(std::filesystem::is_empty(work_ / "stick"));
}

TEST_F(NetzwachCmd, NoCommandEndsWithExitCodeZero) {
  EXPECT_EQ(run({}).exit_code, 0);
  EXPECT_EQ(run({"/C", ""}).exit_code, 0);
}

TEST_F(NetzwachCmd, CommandRunStartsItFromBesideTheProgramWithoutComspec) {
  write_file(work_ / "NETZWACH.TMP", kEveryByte);
  write_file(work_ / "NETZWACH.BCK", kOld);
  testing::FakePlatform fakes;
  fakes.system.directory = std::filesystem::path(kInterpreter).parent_path().string();
  posix::PosixProcess process;
  platform::Platform services{fakes.clock,       fakes.video,      fakes.keyboard,
                              fakes.std_handles, fakes.printer,    fakes.system,
                              process,           fakes.real_files, fakes.paths};
  Screen screen(fakes.video, fakes.std_handles, fakes.printer);
  screen.start_up_display();
  CommandRunner runner(services, screen);

  runner.run(Text("copy NETZWACH.TMP NETZWACH.BCK >nul"), OutputTo::NullDevice);
  EXPECT_EQ(file("NETZWACH.BCK"), kEveryByte);
}

}  // namespace
}  // namespace netzwach
