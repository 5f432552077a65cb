#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "report/json_report.h"
#include "report/prometheus_sink.h"
#include "report_support.h"

namespace netzwach::report {
namespace {

ProtocolMetrics metrics_of(const std::string& bytes, LocalTimeRules& rules) {
  MetricsSink sink(rules);
  ProtocolReader reader(sink);
  reader.feed(bytes);
  reader.finish();
  return sink.metrics();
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

}  // namespace
}  // namespace netzwach::report
