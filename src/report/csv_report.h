/*
 * Declares the reader sink for CSV, which carries only a file cell, a row buffer and the last
 * date's text from one period to the next.
 */
#pragma once

#include <string>

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/local_time_rules.h"
#include "report/output.h"
#include "report/protocol_reader.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// One ';'-separated row per period, for German spreadsheets, written while the file is read:
/// it keeps nothing of the file.
class CsvWriter final : public ReaderSink {
 public:
  CsvWriter(const std::string& file_name, const ReportSettings& settings, LocalTimeRules& rules,
            Output& out)
      : file_cell_(csv_cell(printable_name(file_name))),
        settings_(settings),
        rules_(rules),
        out_(out) {}

  static void write_heading(Output& out);

  void period(const Period& period) override;
  void anomaly(const Anomaly&) override {}

 private:
  bool in_range(const Period& period) const;
  bool steady(LocalMinute start, LocalMinute end) const;
  void append_stamp(std::string& row, const LocalMinute& minute);

  static constexpr std::size_t kDateLength = 10;  // "2005-01-10"

  std::string file_cell_;
  std::string row_;
  std::string date_text_;
  DayNumber date_day_ = 0;
  // Needed beside date_day_, whose initial 0 is itself a real day, 1 January 1970.
  bool date_known_ = false;
  // The settings are copied, but the rules and the output are held by reference and must outlive
  // the writer.
  ReportSettings settings_;
  LocalTimeRules& rules_;
  Output& out_;
};

}  // namespace netzwach::report
