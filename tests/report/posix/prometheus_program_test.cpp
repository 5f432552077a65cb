#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "report_support.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

using testing::fixture;
using testing::run_program;

// The value of the one series of `metric` for `file` in an exposition, or "" when absent; a
// copy's series is found with `copy`.
std::string value_of(const std::string& text, const std::string& metric, const std::string& file,
                     bool copy = false) {
  const std::string series = metric + "{file=\"" + file + (copy ? "\",kopie=\"1\"} " : "\"} ");
  const std::size_t at = text.find("\n" + series);
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t from = at + 1 + series.size();
  return text.substr(from, text.find('\n', from) - from);
}

std::string seconds_utc(int year, int month, int day, int hour, int minute) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  return std::to_string(timegm(&fields));
}

// The temp file of the worked example's last minute, written at 1105634820 (16:47 UTC).
std::string write_temp_file(const netzwach::testing::TempDir& dir) {
  const std::string temp = testing::write_in(dir, "NETZWACH.TMP", "01-13-2005 16:47\r\n");
  const auto written =
      std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1105634820)));
  std::filesystem::last_write_time(temp, written);
  return temp;
}

TEST(PrometheusProgram, StampsAreLocalTimeInTheZoneTheReportRunsIn) {
  netzwach::testing::TempDir dir;
  const std::string file = testing::write_in(
      dir, "NETZWACH.DAT",
      "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\nAus: 07-01-2005 17:31\r\n"
      "\r\nAn:  07-02-2005 07:55\r\n");
  struct Case {
    const char* zone;
    std::string on;
    std::string off;
  };
  for (const Case& c : {
           Case{"TZ=UTC", seconds_utc(2005, 7, 2, 7, 55), seconds_utc(2005, 7, 1, 17, 31)},
           // Summer time in Berlin: two hours ahead of UTC.
           Case{"TZ=Europe/Berlin", seconds_utc(2005, 7, 2, 5, 55),
                seconds_utc(2005, 7, 1, 15, 31)},
       }) {
    const auto run = run_program({"--prometheus", "-", file}, {}, {c.zone});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "netzwach_last_switch_on_timestamp_seconds", file), c.on) << c.zone;
    EXPECT_EQ(value_of(run.out, "netzwach_last_switch_off_timestamp_seconds", file), c.off)
        << c.zone;
  }
}

TEST(PrometheusProgram, TempFileBesideTheProtocolGivesItsLastWrite) {
  netzwach::testing::TempDir dir;
  const std::string file = testing::write_in(dir, "kopie.dat", fixture("worked_example.dat"));
  const std::string temp = write_temp_file(dir);
  const auto run = run_program({"--prometheus", "-", file}, {}, {"TZ=UTC"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(value_of(run.out, "netzwach_temp_file_timestamp_seconds", file), "1105634820");

  std::filesystem::remove(temp);
  const auto without = run_program({"--prometheus", "-", file}, {}, {"TZ=UTC"});
  EXPECT_EQ(value_of(without.out, "netzwach_temp_file_timestamp_seconds", file), "");
  EXPECT_EQ(value_of(without.out, "netzwach_protocol_readable", file), "1");
}

// The open period up to the minute in the temp file, or in the backup when the temp file is
// empty, as a restart would take them; nothing without a stamp there.
TEST(PrometheusProgram, OpenPeriodRunsToTheMinuteARestartWouldTake) {
  netzwach::testing::TempDir dir;
  // Its newest start is 01-13-2005 08:02.
  const std::string file = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  struct Case {
    const char* temp;
    const char* backup;
    const char* open_seconds;
  };
  for (const Case& c : {
           Case{"01-13-2005 16:47\r\n", "01-13-2005 16:46\r\n", "31500"},
           Case{"", "01-13-2005 16:46\r\n", "31440"},
           Case{"kaputt\r\n", "01-13-2005 16:46\r\n", "0"},
           // The temp file of the run before, not yet rewritten by this one.
           Case{"01-12-2005 16:47\r\n", "", "0"},
       }) {
    testing::write_in(dir, "NETZWACH.TMP", c.temp);
    testing::write_in(dir, "NETZWACH.BCK", c.backup);
    const auto run = run_program({"--prometheus", "-", file}, {}, {"TZ=UTC"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "netzwach_open_seconds", file), c.open_seconds) << c.temp;
    // The closed periods' counter is the same whatever the temp file holds.
    EXPECT_EQ(value_of(run.out, "netzwach_on_seconds_total", file), "34380") << c.temp;
  }
}

TEST(PrometheusProgram, UnreadableProtocolStillHasItsTempFile) {
  netzwach::testing::TempDir dir;
  const std::string missing = (dir / "NETZWACH.DAT").string();
  write_temp_file(dir);
  const auto run = run_program({"--prometheus", "-", missing}, {}, {"TZ=UTC"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(value_of(run.out, "netzwach_protocol_readable", missing), "0");
  EXPECT_EQ(value_of(run.out, "netzwach_temp_file_timestamp_seconds", missing), "1105634820");
  EXPECT_EQ(value_of(run.out, "netzwach_open_seconds", missing), "");
}

TEST(PrometheusProgram, UnreadableProtocolIsAValueAndNoFailure) {
  netzwach::testing::TempDir dir;
  const std::string good = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const std::string missing = (dir / "fehlt.dat").string();
  const std::string target = (dir / "netzwach.prom").string();
  const mode_t mask = umask(0);
  umask(mask);
  const auto run = run_program({"--prometheus", target, missing, good, dir.path().string(), good},
                               {}, {"LC_ALL=C.UTF-8", "TZ=UTC"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("Die Datei „" + missing +
                         "“ kann nicht gelesen werden: Datei nicht "
                         "gefunden."),
            std::string::npos)
      << run.err;
  const std::string text = netzwach::testing::read_file(dir / "netzwach.prom");
  EXPECT_EQ(value_of(text, "netzwach_protocol_readable", missing), "0");
  EXPECT_EQ(value_of(text, "netzwach_protocol_readable", dir.path().string(), true), "0");
  EXPECT_EQ(value_of(text, "netzwach_starts_total", missing), "");
  EXPECT_EQ(value_of(text, "netzwach_starts_total", good, true), "4");
  // A file given twice is one series, or the collector would refuse the whole file.
  EXPECT_EQ(text.find("netzwach_starts_total{file=\"" + good + "\""),
            text.rfind("netzwach_starts_total{file=\"" + good + "\""));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // Readable by the node exporter's user, unless the umask says otherwise.
  EXPECT_EQ(info.st_mode & 0777U, 0644U & ~mask);
}

TEST(PrometheusProgram, MetricsThatCannotBeWrittenFailWithTheReason) {
  netzwach::testing::TempDir dir;
  const std::string good = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const std::string target = (dir / "fehlt" / "netzwach.prom").string();
  const auto run = run_program({"--prometheus", target, good}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("netzwach-auswertung: Die Datei „" + target +
                         "“ kann nicht geschrieben werden: Verzeichnis nicht gefunden."),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace netzwach::report
