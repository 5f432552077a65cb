#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/file_report.h"
#include "report/protocol_reader.h"

namespace netzwach::testing {
class TempDir;
}  // namespace netzwach::testing

namespace netzwach::report::testing {

inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(REPORT_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct RecordingSink final : ReaderSink {
  std::vector<Period> periods;
  std::vector<Anomaly> anomalies;
  void period(const Period& p) override { periods.push_back(p); }
  void anomaly(const Anomaly& a) override { anomalies.push_back(a); }
};

/// Feeds the bytes in pieces of `piece` bytes, so lines cross the pieces' borders.
inline RecordingSink read_bytes(const std::string& bytes, std::size_t piece = 1 << 20) {
  RecordingSink sink;
  ProtocolReader reader(sink);
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    reader.feed(std::string_view(bytes).substr(at, piece));
  }
  reader.finish();
  return sink;
}

/// Time rules without any change of daylight saving time.
struct SteadyRules final : LocalTimeRules {
  bool steady(DayNumber, int, int) override { return true; }
};

inline void collect(FileReport& report, const std::string& bytes) {
  FileCollector collector(report);
  ProtocolReader reader(collector);
  reader.feed(bytes);
  reader.finish();
}

inline LocalMinute at(int year, int month, int day, int hour, int minute) {
  return LocalMinute{day_number(CivilDate{year, month, day}), hour * 60 + minute};
}

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

/// Runs `argv` (argv[0] a path), in `directory` when one is given; killed after `timeout_ms`.
ProgramRun run_command(std::vector<std::string> argv, const std::string& directory = {},
                       const std::vector<std::string>& environment = {}, int timeout_ms = 120000);

/// Runs the built program with the arguments, in `directory` when one is given.
ProgramRun run_program(const std::vector<std::string>& arguments, const std::string& directory = {},
                       const std::vector<std::string>& environment = {});

/// Writes `bytes` as the file `name` in `dir`; its path, as the programs under test take it.
std::string write_in(const netzwach::testing::TempDir& dir, const std::string& name,
                     const std::string& bytes);

}  // namespace netzwach::report::testing
