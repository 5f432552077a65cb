// The power-event log as a user's machine runs it: each start in the same directory as the
// last, drive A: mapped to a directory, the clock set with libfaketime and the power cut with
// SIGKILL.
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "pty_session.h"
#include "temp_dir.h"

namespace netzwach::e2e {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kErrorLine =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!";

class PowerEventLog : public ::testing::Test {
 protected:
  SessionOptions options(const std::string& fake_time) const {
    SessionOptions options = netzwach_in(work_.path(), floppy_.path());
    options.fake_time = fake_time;
    return options;
  }

  /// Starts the program at `fake_time` and waits until the stamp line `stamp` is shown.
  std::unique_ptr<PtySession> start_until_stamp(const std::string& fake_time,
                                                const std::string& stamp) {
    return e2e::start_until_stamp(options(fake_time), stamp);
  }
  std::unique_ptr<PtySession> start_until_stamp(const SessionOptions& with,
                                                const std::string& stamp) {
    return e2e::start_until_stamp(with, stamp);
  }

  /// Options whose clock is read from `clock_` (see set_clock), so a test can set it while
  /// the program runs.
  SessionOptions options_with_clock_file() const {
    SessionOptions with = options("");
    with.fake_time.reset();
    with.fake_time_file = clock_;
    return with;
  }
  /// Sets the clock of the programs started with options_with_clock_file().
  void set_clock(const std::string& moment) const { write_file(clock_, "@" + moment + "\n"); }

  std::string file(const std::string& name) const { return read_file(work_ / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(work_ / name); }

  TempDir work_;
  TempDir floppy_;
  TempDir aside_;  // the test's own files, outside the program's directory
  std::filesystem::path clock_ = aside_ / "clock";
};

TEST_F(PowerEventLog, FirstStartLaysDownTheRecordAndShowsTheIntroduction) {
  auto session = start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58");

  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_EQ(file("NETZWACH.DAT").size(), 54U);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:58\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 07:58\r\n");
  EXPECT_EQ(read_file(floppy_ / "NETZWACH.DAT"), kFirstStartRecord);

  const std::vector<std::string> introduction = {
      "Sie haben das Programm das erste Mal gestartet. Die Bedienung ist",
      "Sie brauchen einen DOS Rechner ohne Windows. Sie fuegen der",
      "AUTOEXEC.BAT den Befehl C:\\NETZWACH.EXE am Ende hinzu.",
      "Das Programm NETZWACH.EXE muss im Basisverzeichnis von C liegen",
      "Die Datei NETZWACH wird im selben Pfad wie NETZWACH.EXE erzeugt.",
      "Nun wird jede Minute in NETZWACH.TMP die akt. Zeit geschrieben.",
      "Nach dem Anschalten wird anhand dieser Datei die letzte Uhrzeit",
      "bestimmt und in NETZWACH.DAT gespeichert.",
      "Eine Kopie der aktuellen NETZWACH.DAT wird auch auf",
      "das Diskettenlaufwerk A: gespeichert (Diskette muss drinnen sein).",
      "Diese Datei kann so auch zur Arbeitszeiterfassung",
      "benutzt werden, wenn der Rechner an einer Stromleitung",
      "haengt, die bei Arbeitsbeginn an und am Ende ausgeschaltet wird."};
  EXPECT_EQ(session->row(1), "Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.");
  EXPECT_EQ(session->row(4), "");
  for (std::size_t line = 0; line < introduction.size(); ++line) {
    EXPECT_EQ(session->row(static_cast<int>(5 + line)), introduction[line]);
  }
  EXPECT_EQ(session->row(18), "");
  EXPECT_EQ(session->row(19), "01-10-2005 07:58");
  EXPECT_EQ(session->last_used_row(), 19) << session->screen_text();
}

TEST_F(PowerEventLog, RestartAfterACutAppendsTheLastMinute) {
  start_until_stamp("@2005-01-10 07:58:10", "01-10-2005 07:58")->kill_hard();
  auto session = start_until_stamp("@2005-01-11 07:55:00", "01-11-2005 07:55");

  const std::string restart = "Aus: 01-10-2005 07:58\r\n\r\nAn:  01-11-2005 07:55\r\n";
  EXPECT_EQ(restart.size(), 48U);
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord + restart);
  // The temp file took this start's minute right behind the record; the first pass kept it.
  EXPECT_EQ(file("NETZWACH.BCK"), "01-11-2005 07:55\r\n");
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 07:55\r\n");
  EXPECT_EQ(session->row(4), "01-11-2005 07:55");
  EXPECT_EQ(session->last_used_row(), 4) << session->screen_text();
}

TEST_F(PowerEventLog, AnEmptyTempFileFallsBackToTheBackup) {
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  write_file(work_ / "NETZWACH.TMP", "");
  write_file(work_ / "NETZWACH.BCK", "01-10-2005 17:30\r\n");
  start_until_stamp("@2005-01-11 07:55:00", "01-11-2005 07:55");

  EXPECT_EQ(file("NETZWACH.DAT"),
            kFirstStartRecord + "Aus: 01-10-2005 17:30\r\n\r\nAn:  01-11-2005 07:55\r\n");
  // The first pass copied this start's minute, which the temp file took at once.
  EXPECT_EQ(file("NETZWACH.BCK"), "01-11-2005 07:55\r\n");
}

TEST_F(PowerEventLog, NeitherTempNorBackupGivesTheErrorRecord) {
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  start_until_stamp("@2005-01-11 07:55:00", "01-11-2005 07:55");

  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord + kErrorLine + "\r\n");
  EXPECT_EQ(file("NETZWACH.DAT").size() - kFirstStartRecord.size(), 90U);
  EXPECT_TRUE(exists("NETZWACH.BCK"));
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 07:55\r\n");
}

TEST_F(PowerEventLog, ATempFileStartingWithTheEndMarkStopsWithError62) {
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  write_file(work_ / "NETZWACH.TMP",
             "\x1a"
             "01-10-2005 17:31\r\n");
  PtySession session(options("@2005-01-11 07:55:00"));
  ASSERT_TRUE(session.wait_for_text("Beliebige Taste zum Fortsetzen drücken"))
      << session.screen_text();

  const auto report = session.find_row("Eingabe nach Dateiende");
  ASSERT_TRUE(report.has_value()) << session.screen_text();
  EXPECT_EQ(session.row(*report).substr(0, 32), "Eingabe nach Dateiende in Zeile ");
  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_FALSE(exists("NETZWACH.BCK"));
  EXPECT_FALSE(std::filesystem::exists(floppy_ / "NETZWACH.DAT"));
  // The prompt empties what was typed before it: the key comes once it waits.
  ASSERT_TRUE(session.wait_until_settled());
  session.send("x");
  EXPECT_EQ(session.wait_exit(), 62);
  EXPECT_TRUE(session.terminal_mode_restored());
}

TEST_F(PowerEventLog, TheWorkedExampleOverFourStarts) {
  const SessionOptions with = options_with_clock_file();

  // 01-10: a first start at 07:58; the machine runs until 17:31.
  set_clock("2005-01-10 07:58:58");
  auto first = start_until_stamp(with, "01-10-2005 07:58");
  set_clock("2005-01-10 17:31:10");
  EXPECT_TRUE(
      first->wait_until([&] { return first->find_row("01-10-2005 17:31").has_value(); }, 40s));
  first->kill_hard();
  // 01-11: a restart at 07:55; then both heartbeat files go missing.
  set_clock("2005-01-11 07:55:20");
  start_until_stamp(with, "01-11-2005 07:55")->kill_hard();
  std::filesystem::remove(work_ / "NETZWACH.TMP");
  std::filesystem::remove(work_ / "NETZWACH.BCK");
  // 01-12: a restart that finds neither; the machine runs until 16:47.
  set_clock("2005-01-12 16:46:58");
  auto third = start_until_stamp(with, "01-12-2005 16:46");
  EXPECT_TRUE(third->wait_until([&] { return third->find_row("01-12-2005 16:47").has_value(); }));
  EXPECT_TRUE(third->wait_until_settled());
  third->kill_hard();
  EXPECT_EQ(file("NETZWACH.TMP"), "01-12-2005 16:47\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-12-2005 16:46\r\n");
  // 01-13: a restart at 08:02.
  set_clock("2005-01-13 08:02:05");
  start_until_stamp(with, "01-13-2005 08:02");

  const std::string expected =
      kFirstStartRecord + "Aus: 01-10-2005 17:31\r\n\r\nAn:  01-11-2005 07:55\r\n" + kErrorLine +
      "\r\n" + "Aus: 01-12-2005 16:47\r\n\r\nAn:  01-13-2005 08:02\r\n";
  EXPECT_EQ(file("NETZWACH.DAT"), expected);
  EXPECT_EQ(expected.size(), 240U);
  EXPECT_EQ(read_file(floppy_ / "NETZWACH.DAT"), expected);
}

TEST_F(PowerEventLog, TheChangeOfTheDayShowsEveryStamp) {
  auto session = start_until_stamp("@2005-01-10 23:59:58", "01-10-2005 23:59");
  EXPECT_TRUE(session->wait_until([&] {
    return session->find_row("01-11-2005 00:00").has_value();
  })) << session->screen_text();
  const int first = session->find_row("01-10-2005 23:59").value_or(0);
  EXPECT_EQ(session->row(first + 1), "01-10-2005 24:00");
  // The date and time requests may straddle midnight once more: the old date with 00:00.
  const int next = session->row(first + 2) == "01-10-2005 00:00" ? first + 3 : first + 2;
  EXPECT_EQ(session->row(next), "01-11-2005 00:00") << session->screen_text();
}

// The kernel reports a set clock to the program's wait only when the machine's own clock is
// set, which steps it for everything else on the machine too: run only when asked. The loop's
// reaction to a set clock is tested on the fakes (tests/log/clock_set_test.cpp).
TEST_F(PowerEventLog, AClockSetBackIsAChangeAtOnce) {
  const char* asked = std::getenv("NETZWACH_TEST_HOST_CLOCK");
  if (asked == nullptr || std::string_view(asked) != "1") {
    GTEST_SKIP() << "sets the machine's clock; NETZWACH_TEST_HOST_CLOCK=1 runs it";
  }
  set_clock("2005-01-10 08:00:30");
  auto session = start_until_stamp(options_with_clock_file(), "01-10-2005 08:00");

  // The program's clock goes back an hour, and the machine's clock is set to its own reading,
  // which the kernel reports as a set of the clock.
  set_clock("2005-01-10 07:00:31");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ASSERT_EQ(clock_settime(CLOCK_REALTIME, &now), 0) << "setting the clock needs CAP_SYS_TIME";
  EXPECT_TRUE(
      session->wait_until([&] { return session->find_row("01-10-2005 07:00").has_value(); }, 3s))
      << session->screen_text();
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:00\r\n");
}

TEST_F(PowerEventLog, PassesWithinAMinuteTouchNoFileAndShowNothing) {
  // A wrapper around the interpreter that counts its runs.
  const auto counter = aside_ / "runs";
  const auto wrapper = aside_ / "interpreter.sh";
  write_file(wrapper, "#!/bin/sh\necho run >> '" + counter.string() + "'\nexec '" +
                          kNetzwachCmdProgram + "' \"$@\"\n");
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  SessionOptions with = options("@2005-01-10 07:55:05");
  with.environment.emplace_back("COMSPEC", wrapper.string());
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  auto session = start_until_stamp(with, "01-10-2005 07:55");
  const std::string screen = session->screen_text();
  const std::string runs = read_file(counter);
  EXPECT_EQ(runs, "run\nrun\n");

  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, work_.path().c_str(), IN_ALL_EVENTS), 0);
  // Each key wakes the program for a pass of its own.
  for (int pass = 0; pass < 5; ++pass) {
    session->send("x");
    EXPECT_TRUE(session->wait_until_settled());
  }
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "a pass touched the directory";
  close(watch);
  EXPECT_EQ(session->screen_text(), screen);
  EXPECT_EQ(read_file(counter), runs);
}

TEST_F(PowerEventLog, WithStandardOutputRedirectedTheLinesGoToTheFile) {
  const auto output = aside_ / "output.txt";
  write_file(work_ / "NETZWACH.DAT", kFirstStartRecord);
  write_file(work_ / "NETZWACH.TMP", "01-10-2005 17:31\r\n");
  SessionOptions with = options("@2005-01-11 07:55:00");
  with.stdout_to_file = output;
  PtySession session(with);
  EXPECT_TRUE(
      session.wait_until([&] { return read_file(output).find("07:55") != std::string::npos; }));
  const std::string lines = read_file(output);
  EXPECT_EQ(lines.rfind("Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.\r\n", 0),
            0U)
      << lines;
  const std::size_t after_banner = lines.find("\r\n", lines.find("Siehe auch ")) + 2;
  EXPECT_EQ(lines.substr(after_banner), "01-11-2005 07:55\r\n");
}

}  // namespace
}  // namespace netzwach::e2e
