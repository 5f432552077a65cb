// netzwach.exe as a Windows user's machine runs it, under wine: each start in the same folder
// as the last, drive A: a folder mapped as a: in the wine prefix, the clock set with
// libfaketime preloaded into wine, the power cut by killing the program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "program_screen.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kErrorLine =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!";

// Wine starts slowly on a busy machine: its waits are longer than the Linux program's.
constexpr std::chrono::milliseconds kWinePatience = 60s;

std::string output_of(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    output += buffer.data();
  }
  pclose(pipe);
  while (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  return output;
}

class WineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = output_of(std::string(NETZWACH_WINE_PREFIX));
    ASSERT_TRUE(std::filesystem::is_directory(prefix_)) << "no wine prefix: " << prefix_;
    map_drive_a(floppy_.path());
  }
  void TearDown() override {
    end_wineserver();
    std::error_code ignored;
    std::filesystem::remove_all(prefix_, ignored);
  }

  /// Ends the prefix's wineserver and every program it runs, and waits until it is gone.
  void end_wineserver() const {
    const std::string kill =
        "WINEPREFIX='" + prefix_.string() + "' sh -c 'wineserver -k; wineserver -w' 2>/dev/null";
    std::system(kill.c_str());
  }
  /// A power cut: the program killed, and with it everything wine ran (the copy it started,
  /// the wineserver, whose clock libfaketime set when it started).
  void power_cut(PtySession& session) const {
    session.kill_hard();
    end_wineserver();
  }

  /// Drive a: of the prefix becomes `folder` (a USB stick's letter, say).
  void map_drive_a(const std::filesystem::path& folder) const {
    const std::filesystem::path link = prefix_ / "dosdevices" / "a:";
    std::error_code ignored;
    std::filesystem::remove(link, ignored);
    std::filesystem::create_directory_symlink(folder, link);
  }

  /// The prefix's registry without the ComSpec entry that wine puts into every environment.
  void remove_comspec_from_registry() const {
    const std::filesystem::path registry = prefix_ / "system.reg";
    std::string text = read_file(registry);
    const std::size_t entry = text.find("\"ComSpec\"=");
    ASSERT_NE(entry, std::string::npos);
    text.erase(entry, text.find('\n', entry) - entry + 1);
    write_file(registry, text);
  }

  SessionOptions options(const std::string& fake_time) const {
    SessionOptions with;
    with.program = NETZWACH_WINE;
    with.arguments = {kNetzwachProgram};
    with.directory = work_.path();
    with.environment = {{"WINEPREFIX", prefix_.string()},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                        {"DISPLAY", std::nullopt},
                        // As every Windows has it; wine's prefix does not set it.
                        {"COMSPEC", "C:\\windows\\system32\\cmd.exe"}};
    with.fake_time = fake_time;
    return with;
  }

  /// Starts the program and waits until it has shown `stamp` and written it to the temp file,
  /// the last step of a start.
  std::unique_ptr<PtySession> start_until_stamp(const SessionOptions& with,
                                                const std::string& stamp) const {
    auto session = std::make_unique<PtySession>(with);
    EXPECT_TRUE(session->wait_until(
        [&] {
          return session->find_row(stamp).has_value() && file("NETZWACH.TMP") == stamp + "\r\n";
        },
        kWinePatience))
        << session->screen_text();
    return session;
  }
  std::unique_ptr<PtySession> start_until_stamp(const std::string& fake_time,
                                                const std::string& stamp) const {
    return start_until_stamp(options(fake_time), stamp);
  }

  std::string file(const std::string& name) const {
    return std::filesystem::exists(work_ / name) ? read_file(work_ / name) : std::string("-");
  }

  TempDir work_;
  TempDir floppy_;
  TempDir aside_;
  std::filesystem::path prefix_;
};

TEST_F(WineProgram, AFirstStartLaysDownTheRecordAndCopiesItToDriveA) {
  auto session = start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58");
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_TRUE(session->wait_until(
      [&] {
        return std::filesystem::exists(floppy_ / "NETZWACH.DAT") &&
               read_file(floppy_ / "NETZWACH.DAT") == kFirstStartRecord;
      },
      kWinePatience));
  EXPECT_EQ(session->row(1), "Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.");
  EXPECT_EQ(session->row(7), "AUTOEXEC.BAT den Befehl C:\\NETZWACH.EXE am Ende hinzu.");
}

TEST_F(WineProgram, WithoutComspecTheBundledInterpreterCopiesToTheMappedDrive) {
  // Wine, like Windows, sets ComSpec from its registry: without that entry there is none, and
  // netzwach-cmd.exe beside the program does the copy, drive A: taken from NETZWACH_DRIVE_A.
  remove_comspec_from_registry();
  SessionOptions with = options("@2005-01-10 07:58:10");
  with.environment.emplace_back("COMSPEC", std::nullopt);
  // Z: is the root of the Linux file system in every wine prefix.
  with.environment.emplace_back("NETZWACH_DRIVE_A", "Z:" + aside_.path().string());
  auto session = start_until_stamp(with, "01-10-2005 07:58");
  EXPECT_TRUE(session->wait_until(
      [&] {
        return std::filesystem::exists(aside_ / "NETZWACH.DAT") &&
               read_file(aside_ / "NETZWACH.DAT") == kFirstStartRecord;
      },
      kWinePatience))
      << session->screen_text();
  EXPECT_FALSE(std::filesystem::exists(floppy_ / "NETZWACH.DAT"));
}

TEST_F(WineProgram, TheBundledInterpreterCopiesToTheRealDriveA) {
  // No ComSpec and no NETZWACH_DRIVE_A: netzwach-cmd.exe takes a:\ as Windows has it.
  remove_comspec_from_registry();
  SessionOptions with = options("@2005-01-10 07:58:10");
  with.environment.emplace_back("COMSPEC", std::nullopt);
  auto session = start_until_stamp(with, "01-10-2005 07:58");
  EXPECT_TRUE(session->wait_until(
      [&] {
        return std::filesystem::exists(floppy_ / "NETZWACH.DAT") &&
               read_file(floppy_ / "NETZWACH.DAT") == kFirstStartRecord;
      },
      kWinePatience))
      << session->screen_text();
}

TEST_F(WineProgram, ARestartAfterACutTakesTheLastMinuteFromTheTempFile) {
  power_cut(*start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58"));
  auto session = start_until_stamp("@2005-01-11 07:55:00", "01-11-2005 07:55");
  EXPECT_EQ(file("NETZWACH.DAT"),
            kFirstStartRecord + "Aus: 01-10-2005 07:58\r\n\r\nAn:  01-11-2005 07:55\r\n");
}

TEST_F(WineProgram, NeitherTempNorBackupGivesTheErrorRecord) {
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  start_until_stamp("@2005-01-11 07:55:00", "01-11-2005 07:55");
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord + kErrorLine + "\r\n");
}

TEST_F(WineProgram, TheWorkedExampleOverFourStarts) {
  // The same starts as on Linux, each at its own faked moment, the minutes between them run
  // by the heartbeat: the protocol must come out byte for byte the same. Each start lies half
  // a minute before a change of the minute, as wine takes seconds to start.
  auto first = start_until_stamp("@2005-01-10 17:30:30", "01-10-2005 17:30");
  EXPECT_TRUE(first->wait_until([&] { return file("NETZWACH.TMP") == "01-10-2005 17:31\r\n"; },
                                kWinePatience))
      << first->screen_text();
  power_cut(*first);
  power_cut(*start_until_stamp("@2005-01-11 07:55:20", "01-11-2005 07:55"));
  std::filesystem::remove(work_ / "NETZWACH.TMP");
  std::filesystem::remove(work_ / "NETZWACH.BCK");
  auto third = start_until_stamp("@2005-01-12 16:46:30", "01-12-2005 16:46");
  EXPECT_TRUE(third->wait_until([&] { return file("NETZWACH.TMP") == "01-12-2005 16:47\r\n"; },
                                kWinePatience))
      << third->screen_text();
  power_cut(*third);
  start_until_stamp("@2005-01-13 08:02:05", "01-13-2005 08:02");

  const std::string first_record = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 17:30\r\n";
  const std::string expected =
      first_record + "Aus: 01-10-2005 17:31\r\n\r\nAn:  01-11-2005 07:55\r\n" + kErrorLine +
      "\r\n" + "Aus: 01-12-2005 16:47\r\n\r\nAn:  01-13-2005 08:02\r\n";
  EXPECT_EQ(file("NETZWACH.DAT"), expected);
  EXPECT_EQ(read_file(floppy_ / "NETZWACH.DAT"), expected);
}

TEST_F(WineProgram, AnEmptyDriveAIsReportedAndTheProgramRunsOn) {
  // A drive letter whose medium is missing: the copy fails with a message on the screen, and
  // nothing waits for a user to answer a dialog.
  map_drive_a(floppy_.path() / "nicht-eingelegt");
  auto session = start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58");
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_FALSE(session->ended());
  EXPECT_FALSE(std::filesystem::exists(floppy_ / "nicht-eingelegt"));
}

TEST_F(WineProgram, ASecondInstanceInTheSameFolderEndsWith99) {
  auto first = start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58");
  const std::string before = file("NETZWACH.DAT");
  PtySession second(options("@2005-01-10 07:59:30"));
  EXPECT_EQ(second.wait_exit(kWinePatience), 99);
  EXPECT_TRUE(second.find_row("Netzwach läuft in diesem Verzeichnis bereits.").has_value())
      << second.screen_text();
  EXPECT_EQ(file("NETZWACH.DAT"), before);
  EXPECT_FALSE(first->ended());
}

TEST_F(WineProgram, CtrlCBreaksAndCtrlCAtThePromptEnds) {
  auto session = start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58");
  session->send(kCtrlC);
  ASSERT_TRUE(session->wait_for_text(kKeyPrompt, kWinePatience)) << session->screen_text();
  EXPECT_TRUE(session->find_row("*Unterbrochen*").has_value()) << session->screen_text();
  // The prompt drops what was typed before it waits, and under wine there is no telling from
  // outside when it waits: Ctrl+C is typed again until one counts as the key.
  std::optional<int> exit_code;
  for (int tries = 0; tries < 30 && !exit_code; ++tries) {
    session->send(kCtrlC);
    exit_code = session->wait_exit(2s);
  }
  EXPECT_EQ(exit_code, 0) << session->screen_text();
}

}  // namespace
}  // namespace netzwach::e2e
