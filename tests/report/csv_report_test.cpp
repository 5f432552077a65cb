#include "report/csv_report.h"

#include <gtest/gtest.h>

#include "berlin_time.h"
#include "native_platform.h"
#include "report/local_time_rules.h"
#include "report_support.h"

namespace netzwach::report {
namespace {

std::string rows_of(const std::string& bytes, const ReportSettings& settings,
                    LocalTimeRules& rules) {
  std::string rows;
  {
    Output out([&rows](std::string_view piece) { rows.append(piece); });
    CsvWriter writer("NETZWACH.DAT", settings, rules, out);
    ProtocolReader reader(writer);
    reader.feed(bytes);
    reader.finish();
  }
  return rows;
}

using testing::BerlinTime;

// Each remark of the last column once: a stretch over a change of daylight saving time, a
// clock wrong at boot, and an open period counted up to now (both at once where both hold).
TEST_F(BerlinTime, EveryRemarkOfTheCsvStandsWhereItHolds) {
  netzwach::testing::NativeClock clock;
  ZoneDays rules(clock);
  ReportSettings settings;
  settings.count_open = true;
  settings.now = testing::at(2005, 3, 28, 9, 30);
  const std::string rows = rows_of(
      "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  03-26-2005 20:00\r\n"
      "Aus: 03-27-2005 10:00\r\n\r\nAn:  03-27-2005 09:00\r\n"
      "Aus: 03-27-2005 12:00\r\n\r\nAn:  03-28-2005 08:00\r\n",
      settings, rules);
  EXPECT_EQ(rows,
            "NETZWACH.DAT;2005-03-26 20:00;2005-03-27 10:00;;abgeschlossen;3;4;Zeitumstellung\r\n"
            "NETZWACH.DAT;2005-03-27 09:00;2005-03-27 12:00;;uhr_falsch;6;7;"
            "Uhr beim Start falsch\r\n"
            "NETZWACH.DAT;2005-03-28 08:00;2005-03-28 09:30;90;offen;9;;bis jetzt\r\n");
}

TEST(CsvReport, OpenPeriodWhoseClockWasWrongIsNotCountedUpToNow) {
  testing::SteadyRules rules;
  ReportSettings settings;
  settings.count_open = true;
  settings.now = testing::at(2005, 1, 11, 9, 0);
  const std::string rows = rows_of(
      "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 08:00\r\nAus: 01-10-2005 17:00\r\n"
      "\r\nAn:  01-10-2005 06:00\r\n",
      settings, rules);
  EXPECT_NE(rows.find("NETZWACH.DAT;2005-01-10 06:00;;;offen;6;;Uhr beim Start falsch\r\n"),
            std::string::npos)
      << rows;
}

}  // namespace
}  // namespace netzwach::report
