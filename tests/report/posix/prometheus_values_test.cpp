#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "report/json_report.h"
#include "report/minute_stamp.h"
#include "report/prometheus_sink.h"
#include "report_support.h"

namespace netzwach::report {
namespace {

ProtocolMetrics metrics_of(const std::string& bytes, LocalTimeRules& rules,
                           const std::optional<LocalMinute>& temp_minute = std::nullopt) {
  MetricsSink sink(rules);
  ProtocolReader reader(sink);
  reader.feed(bytes);
  reader.finish();
  return sink.metrics(temp_minute);
}

Json::Value json_of(const std::string& bytes, LocalTimeRules& rules) {
  FileReport report("NETZWACH.DAT", BookSettings{}, rules);
  testing::collect(report, bytes);
  std::string text;
  {
    Output out([&text](std::string_view piece) { text.append(piece); });
    write_json_report({&report}, ReportSettings{}, out);
  }
  Json::Value root;
  std::istringstream in(text);
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
  return root["dateien"][0];
}

std::optional<LocalMinute> minute_of(const Json::Value& stamp) {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  if (!stamp.isString() ||
      std::sscanf(stamp.asCString(), "%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute) != 5) {
    return std::nullopt;
  }
  return testing::at(year, month, day, hour, minute);
}

// The stamp `key` of the period of the highest number whose part has `flag` set.
std::optional<LocalMinute> last_stamp(const Json::Value& file, const char* flag, const char* key) {
  std::optional<LocalMinute> last;
  Json::UInt64 last_period = 0;
  for (const Json::Value& day : file["tage"]) {
    for (const Json::Value& part : day["zeitraeume"]) {
      const Json::UInt64 period = part["zeitraum"].asUInt64();
      if (part[flag].asBool() && !part[key].isNull() && period >= last_period) {
        last_period = period;
        last = minute_of(part[key]);
      }
    }
  }
  return last;
}

struct LineKinds {
  std::uint64_t switch_ons = 0;
  std::uint64_t errors = 0;
};

// Counted line by line, apart from the reader, to check what it tells the sink.
LineKinds count_lines(const std::string& bytes) {
  LineKinds kinds;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find("\r\n", from);
    end = end == std::string::npos ? bytes.size() : end;
    const auto kind = ProtocolReader::kind_of(std::string_view(bytes).substr(from, end - from));
    kinds.switch_ons += kind == ProtocolReader::LineKind::kSwitchOn ? 1 : 0;
    kinds.errors += kind == ProtocolReader::LineKind::kError ? 1 : 0;
    from = end + 2;
  }
  return kinds;
}

class MetricsAgainstJson : public ::testing::TestWithParam<const char*> {};

TEST_P(MetricsAgainstJson, EveryValueIsTheReportsOwn) {
  const std::string bytes = testing::fixture(GetParam());
  testing::SteadyRules rules;
  const ProtocolMetrics metrics = metrics_of(bytes, rules);
  const Json::Value file = json_of(bytes, rules);
  ASSERT_TRUE(file.isObject());
  // Both fixtures have both stamps: the comparison below is not of two empty values.
  ASSERT_TRUE(metrics.last_switch_on && metrics.last_switch_off);

  EXPECT_EQ(metrics.on_seconds, file["summe"]["minuten"].asInt64() * 60);
  EXPECT_EQ(metrics.switch_offs, file["summe"]["ausfaelle"].asUInt64());
  EXPECT_EQ(metrics.anomalies,
            file["auffaelligkeiten"].size() + file["weitere_auffaelligkeiten"].asUInt64());
  EXPECT_EQ(metrics.last_switch_on, last_stamp(file, "beginnt_hier", "beginn"));
  EXPECT_EQ(metrics.last_switch_off, last_stamp(file, "endet_hier", "ende"));
  const LineKinds kinds = count_lines(bytes);
  EXPECT_EQ(metrics.starts, kinds.switch_ons + kinds.errors);
  EXPECT_EQ(metrics.unknown_switch_offs, kinds.errors);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MetricsAgainstJson,
                         ::testing::Values("worked_example.dat", "damaged.dat"),
                         [](const auto& param_info) {
                           const std::string name = param_info.param;
                           return name.substr(0, name.find('.'));
                         });

// The same protocol as each start leaves it: a prefix ending with a switch-on line or an error
// record. A counter that dropped from one to the next would look to Prometheus like a reset.
TEST(MetricsSink, NoCounterDropsAsTheProtocolGrows) {
  const std::string clock_back =
      "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\nAus: 01-10-2005 17:31\r\n"
      "\r\nAn:  01-10-2005 09:00\r\nAus: 01-10-2005 10:00\r\n\r\nAn:  01-11-2005 08:00\r\n";
  for (const std::string& bytes :
       {testing::fixture("worked_example.dat"), testing::fixture("damaged.dat"), clock_back}) {
    testing::SteadyRules rules;
    ProtocolMetrics before;
    std::size_t from = 0;
    while (from < bytes.size()) {
      std::size_t end = bytes.find("\r\n", from);
      end = end == std::string::npos ? bytes.size() : end + 2;
      const auto kind = ProtocolReader::kind_of(
          std::string_view(bytes).substr(from, end - from - (bytes[end - 1] == '\n' ? 2 : 0)));
      from = end;
      if (kind != ProtocolReader::LineKind::kSwitchOn && kind != ProtocolReader::LineKind::kError) {
        continue;
      }
      const ProtocolMetrics now = metrics_of(bytes.substr(0, end), rules);
      const std::string where = "after byte " + std::to_string(end) + " of\n" + bytes;
      EXPECT_GE(now.starts, before.starts + 1) << where;
      EXPECT_GE(now.switch_offs, before.switch_offs) << where;
      EXPECT_GE(now.unknown_switch_offs, before.unknown_switch_offs) << where;
      EXPECT_GE(now.on_seconds, before.on_seconds) << where;
      EXPECT_GE(now.anomalies, before.anomalies) << where;
      before = now;
    }
  }
}

TEST(MetricsSink, OpenPeriodIsTheLastSwitchOnButCountsNoTime) {
  testing::SteadyRules rules;
  const ProtocolMetrics metrics = metrics_of(
      "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\nAus: 01-10-2005 08:58\r\n"
      "\r\nAn:  01-11-2005 07:00\r\n",
      rules);
  EXPECT_EQ(metrics.on_seconds, 3600);
  EXPECT_EQ(metrics.switch_offs, 1U);
  EXPECT_EQ(metrics.last_switch_on, testing::at(2005, 1, 11, 7, 0));
  EXPECT_EQ(metrics.last_switch_off, testing::at(2005, 1, 10, 8, 58));
}

TEST(MetricsSink, StartsCountSwitchOnsWithBadStampsAndErrorRecordsAnywhere) {
  const std::string error =
      "Fehler: Temp-Datei war nicht vorhanden.         Letzte "
      "Ausschaltzeit nicht feststellbar!\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t starts;
    std::uint64_t unknown;
    // An error record's switch-off has no minute: it is no switch-off the report counts.
    std::uint64_t switch_offs;
  };
  for (const Case& c : {
           Case{"error record right after the header",
                "Protokolldatei NETZWACH.DAT\r\n" + error +
                    "Aus: 01-10-2005 17:31\r\n\r\n"
                    "An:  01-11-2005 07:55\r\n",
                2, 1, 1},
           Case{"two error records in a row",
                "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n" + error + error, 3,
                2, 0},
           Case{"a switch-on that is no stamp",
                "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  kaputt\r\nAus: 01-10-2005 17:31\r\n\r\n"
                "An:  01-11-2005 07:55\r\n",
                2, 0, 1},
           Case{"an error record as the file's last line, without its line end",
                "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n" +
                    error.substr(0, error.size() - 2),
                2, 1, 0},
       }) {
    testing::SteadyRules rules;
    const ProtocolMetrics metrics = metrics_of(c.bytes, rules);
    EXPECT_EQ(metrics.starts, c.starts) << c.name;
    EXPECT_EQ(metrics.unknown_switch_offs, c.unknown) << c.name;
    EXPECT_EQ(metrics.switch_offs, c.switch_offs) << c.name;
  }
}

const std::string kErrorLine =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht "
    "feststellbar!\r\n";

// A machine as Netzwach keeps it: the protocol, and the minutes in the temp file and its
// backup, with the start of the period that runs (none after an error record or a wrong clock).
struct Machine {
  std::string protocol;
  std::optional<LocalMinute> temp;
  std::optional<LocalMinute> backup;
  std::optional<LocalMinute> running_since;

  explicit Machine(LocalMinute first) {
    protocol = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  " + protocol_stamp(first) + "\r\n";
    temp = first;
    running_since = first;
  }
  void minute(LocalMinute now) {
    backup = temp;
    temp = now;
  }
  // A restart as the program makes it: from the temp file, else the backup, else an error
  // record; `clock_right` false for a switch-on stamp before the switch-off.
  void restart(LocalMinute on, bool clock_right = true) {
    const std::optional<LocalMinute> off = temp ? temp : backup;
    if (off) {
      protocol += "Aus: " + protocol_stamp(*off) + "\r\n\r\nAn:  " + protocol_stamp(on) + "\r\n";
      running_since = clock_right ? std::optional(on) : std::nullopt;
    } else {
      protocol += kErrorLine;
      running_since = std::nullopt;
    }
  }
  // The minutes a power cut now would close, as counted by hand.
  std::int64_t open_seconds() const {
    if (!running_since || !temp || temp->absolute() < running_since->absolute()) {
      return 0;
    }
    return (temp->absolute() - running_since->absolute()) * 60;
  }
};

// A run, cuts, restarts from the temp file and from the backup, an error record and a clock
// wrong at boot, looked at every few minutes as the timer does: the counter never falls, and
// the gauge is the open period's time to the minute, which the counter then gains.
TEST(MetricsSink, OpenPeriodGaugeFollowsTheTempFileAndTheCounterNeverFalls) {
  testing::SteadyRules rules;
  Machine pc(testing::at(2005, 1, 10, 7, 58));
  ProtocolMetrics before;
  std::string story;
  const auto look = [&](const std::string& what) {
    story += what + "\n";
    const ProtocolMetrics now = metrics_of(pc.protocol, rules, pc.temp);
    EXPECT_GE(now.on_seconds, before.on_seconds) << story << pc.protocol;
    EXPECT_EQ(now.open_seconds, pc.open_seconds()) << story << pc.protocol;
    before = now;
    return now;
  };
  // Minutes of a day from `from` to `to`, the temp file written at each.
  const auto run = [&](int year, int month, int day, int from, int to) {
    for (int minute = from; minute <= to; ++minute) {
      pc.minute(testing::at(year, month, day, minute / 60, minute % 60));
      if (minute % 7 == 0) {
        look("running " + protocol_stamp(*pc.temp));
      }
    }
  };

  run(2005, 1, 10, 7 * 60 + 58, 17 * 60 + 31);
  EXPECT_EQ(look("cut at 17:31").open_seconds, (17 * 60 + 31 - 7 * 60 - 58) * 60);
  // The restart closes the period at the temp file's minute: exactly what the gauge showed.
  const std::int64_t shown = before.open_seconds;
  const std::int64_t counted = before.on_seconds;
  pc.restart(testing::at(2005, 1, 11, 7, 55));
  EXPECT_EQ(look("restart, the temp file not yet rewritten").on_seconds, counted + shown);
  EXPECT_EQ(before.open_seconds, 0);
  run(2005, 1, 11, 7 * 60 + 55, 12 * 60);

  // A damaged temp file: the restart takes the backup's minute before it.
  pc.temp.reset();
  look("cut with an empty temp file");
  pc.restart(testing::at(2005, 1, 12, 8, 0));
  EXPECT_EQ(look("restart from the backup").on_seconds,
            counted + shown + (12 * 60 - 1 - 7 * 60 - 55) * 60);
  run(2005, 1, 12, 8 * 60, 9 * 60);

  // Both files lost: an error record, a period without a start, and no time counted for it.
  const std::int64_t kept = before.on_seconds;
  pc.temp.reset();
  pc.backup.reset();
  pc.restart(testing::at(2005, 1, 13, 8, 0));
  ProtocolMetrics after_error = look("error record");
  EXPECT_TRUE(after_error.last_start_error_record);
  EXPECT_FALSE(after_error.last_start_clock_wrong);
  EXPECT_FALSE(after_error.last_switch_on);
  run(2005, 1, 13, 8 * 60, 16 * 60 + 47);
  EXPECT_EQ(before.on_seconds, kept);
  pc.restart(testing::at(2005, 1, 14, 8, 0));
  EXPECT_FALSE(look("restart after the error record").last_start_error_record);
  EXPECT_EQ(before.last_switch_on, testing::at(2005, 1, 14, 8, 0));
  run(2005, 1, 14, 8 * 60, 17 * 60);

  // A clock wrong at boot: the switch-on lies before the switch-off; no switch-on time.
  pc.restart(testing::at(2005, 1, 14, 9, 0), false);
  const ProtocolMetrics wrong = look("clock wrong at boot");
  EXPECT_EQ(wrong.clock_wrong_at_boot, 1U);
  EXPECT_TRUE(wrong.last_start_clock_wrong);
  EXPECT_FALSE(wrong.last_switch_on);
  EXPECT_EQ(wrong.on_seconds, kept + 9 * 60 * 60);
  run(2005, 1, 14, 9 * 60, 10 * 60);

  // A run over midnight counts both days' minutes.
  pc.restart(testing::at(2005, 1, 20, 22, 0));
  EXPECT_FALSE(look("restart with the clock right").last_start_clock_wrong);
  run(2005, 1, 20, 22 * 60, 23 * 60 + 59);
  run(2005, 1, 21, 0, 90);
  EXPECT_EQ(look("over midnight").open_seconds, 210 * 60);
}

TEST(MetricsSink, LastSwitchOnIsTheNewestStartsOrNone) {
  const std::string head = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<LocalMinute> last_switch_on;
  };
  for (const Case& c : {
           Case{"an error record after the last switch-on", head + kErrorLine, std::nullopt},
           Case{"a switch-on after the error record",
                head + kErrorLine + "Aus: 01-12-2005 16:47\r\n\r\nAn:  01-13-2005 08:02\r\n",
                testing::at(2005, 1, 13, 8, 2)},
           Case{"a newest switch-on that is no stamp",
                head + "Aus: 01-10-2005 17:31\r\n\r\nAn:  kaputt\r\n", std::nullopt},
           Case{"a newest switch-on before the switch-off before it",
                head + "Aus: 01-10-2005 17:31\r\n\r\nAn:  01-10-2005 09:00\r\n", std::nullopt},
       }) {
    testing::SteadyRules rules;
    EXPECT_EQ(metrics_of(c.bytes, rules).last_switch_on, c.last_switch_on) << c.name;
  }
}

}  // namespace
}  // namespace netzwach::report
