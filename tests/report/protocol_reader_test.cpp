#include "report/protocol_reader.h"

#include <gtest/gtest.h>

#include <tuple>

#include "report_support.h"

namespace netzwach::report {
namespace {

using testing::at;
using testing::fixture;
using testing::read_bytes;

std::string describe(const std::optional<LocalMinute>& minute) {
  std::string text = "?";
  if (minute) {
    text.clear();
    append_iso_stamp(text, *minute);
  }
  return text;
}

struct Expected {
  std::string start, end;
  PeriodState state;
  std::uint64_t start_line, end_line;
};

void expect_periods(const std::vector<Period>& periods, const std::vector<Expected>& expected) {
  ASSERT_EQ(periods.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("period " + std::to_string(i + 1));
    EXPECT_EQ(describe(periods[i].start), expected[i].start);
    EXPECT_EQ(describe(periods[i].end), expected[i].end);
    EXPECT_EQ(state_of(periods[i]), expected[i].state);
    EXPECT_EQ(periods[i].start_line, expected[i].start_line);
    EXPECT_EQ(periods[i].end_line, expected[i].end_line);
  }
}

const std::string kHeadForMidnight = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  12-31-2004 22:00\r\n";

const std::vector<Expected> kWorkedExample = {
    {"2005-01-10 07:58", "2005-01-10 17:31", PeriodState::kClosed, 3, 4},
    {"2005-01-11 07:55", "?", PeriodState::kEndUnknown, 6, 0},
    {"?", "2005-01-12 16:47", PeriodState::kStartUnknown, 0, 8},
    {"2005-01-13 08:02", "?", PeriodState::kOpen, 10, 0},
};

TEST(ProtocolReader, WorkedExampleGivesItsFourPeriods) {
  const auto sink = read_bytes(fixture("worked_example.dat"));
  expect_periods(sink.periods, kWorkedExample);
  EXPECT_EQ(sink.periods[0].end->absolute() - sink.periods[0].start->absolute(), 9 * 60 + 33);
  EXPECT_TRUE(sink.anomalies.empty());
}

TEST(ProtocolReader, PiecesOfAnySizeGiveTheSamePeriods) {
  // Lines that cross a piece's border, a CR at the end of one piece and its LF at the start of
  // the next, must read as if the file came whole.
  for (const std::size_t piece : {1U, 2U, 3U, 22U, 23U, 64U}) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    const auto sink = read_bytes(fixture("worked_example.dat"), piece);
    expect_periods(sink.periods, kWorkedExample);
    EXPECT_TRUE(sink.anomalies.empty());
  }
}

TEST(ProtocolReader, LineEndsAndEndMarkOfOtherEditors) {
  // A copy saved with LF alone, without the last line end, or with a DOS end mark still reads.
  const std::string lf =
      "Protokolldatei NETZWACH.DAT\n\nAn:  01-10-2005 07:58\nAus: 01-10-2005 "
      "17:31\n\nAn:  01-11-2005 07:55";
  for (const std::string& bytes : {lf, lf + "\r\n\x1A", lf + "\x1A"}) {
    const auto sink = read_bytes(bytes);
    expect_periods(sink.periods,
                   {{"2005-01-10 07:58", "2005-01-10 17:31", PeriodState::kClosed, 3, 4},
                    {"2005-01-11 07:55", "?", PeriodState::kOpen, 6, 0}});
    EXPECT_TRUE(sink.anomalies.empty());
  }
}

TEST(ProtocolReader, DamagedProtocolFlagsEachAnomalyAtItsLine) {
  const auto sink = read_bytes(fixture("damaged.dat"), 7);
  expect_periods(sink.periods,
                 {{"2005-03-07 08:00", "2005-03-07 12:00", PeriodState::kClosed, 3, 4},
                  {"2005-03-07 11:30", "2005-03-07 12:15", PeriodState::kClockWrong, 6, 7},
                  {"2005-03-07 22:00", "2005-03-08 01:30", PeriodState::kClosed, 9, 10},
                  {"2005-03-08 08:00", "?", PeriodState::kEndUnknown, 12, 13},
                  {"?", "2005-03-09 17:00", PeriodState::kStartUnknown, 15, 16},
                  {"2005-03-09 18:00", "2005-03-09 18:00", PeriodState::kClosed, 18, 20},
                  {"2005-03-11 00:00", "?", PeriodState::kOpen, 23, 0}});
  EXPECT_TRUE(sink.periods[1].clock_went_back);
  std::vector<std::pair<AnomalyKind, std::uint64_t>> found;
  for (const Anomaly& a : sink.anomalies) {
    found.emplace_back(a.kind, a.line);
  }
  const std::vector<std::pair<AnomalyKind, std::uint64_t>> expected = {
      {AnomalyKind::kClockWentBack, 6},   {AnomalyKind::kOffNotAStamp, 13},
      {AnomalyKind::kImpossibleDate, 15}, {AnomalyKind::kStrayLine, 19},
      {AnomalyKind::kNotSevenBit, 22},    {AnomalyKind::kStrayLine, 22}};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(sink.anomalies[0].earlier, "03-07-2005 11:30");
  EXPECT_EQ(sink.anomalies[0].later, "03-07-2005 12:00");
  EXPECT_EQ(sink.anomalies[4].excerpt, "Bemerkung: B\x81ro");
}

TEST(ProtocolReader, OldDateWithMidnightMeansTheNextDay) {
  // The heartbeat's last stamp and the next switch-on, each taken as the day turned between
  // the date and the time request.
  const auto sink = read_bytes(kHeadForMidnight +
                               "Aus: 12-31-2004 00:00\r\n\r\nAn:  01-01-2005 07:00\r\n"
                               "Aus: 01-01-2005 23:59\r\n\r\nAn:  01-01-2005 00:00\r\n");
  expect_periods(sink.periods,
                 {{"2004-12-31 22:00", "2005-01-01 00:00", PeriodState::kClosed, 3, 4},
                  {"2005-01-01 07:00", "2005-01-01 23:59", PeriodState::kClosed, 6, 7},
                  {"2005-01-02 00:00", "?", PeriodState::kOpen, 9, 0}});
  EXPECT_TRUE(sink.anomalies.empty());
}

TEST(ProtocolReader, MidnightReadingThatPutsTheEndBeforeTheStartIsNotTaken) {
  // Read as the midnight after 17:00, the switch-on would lie after its own switch-off.
  const auto sink = read_bytes(fixture("midnight_reading.dat"));
  expect_periods(sink.periods,
                 {{"2005-01-24 08:00", "2005-01-24 17:00", PeriodState::kClosed, 3, 4},
                  {"2005-01-24 00:00", "2005-01-24 17:45", PeriodState::kClockWrong, 6, 7},
                  {"2005-01-25 08:00", "?", PeriodState::kOpen, 9, 0}});
  ASSERT_EQ(sink.anomalies.size(), 1U);
  EXPECT_EQ(sink.anomalies[0].kind, AnomalyKind::kClockWentBack);
  EXPECT_EQ(sink.anomalies[0].line, 6U);
  EXPECT_EQ(sink.anomalies[0].earlier, "01-24-2005 00:00");
  EXPECT_EQ(sink.anomalies[0].later, "01-24-2005 17:00");
}

struct StructureCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<AnomalyKind, std::uint64_t>> anomalies;
  std::vector<PeriodState> periods;
};

const std::string kHead = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
const std::string kError =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!\r\n";

class ProtocolStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(ProtocolStructure, FlagsWhatBreaksTheRecords) {
  const auto sink = read_bytes(GetParam().bytes, 1000);
  std::vector<std::pair<AnomalyKind, std::uint64_t>> found;
  for (const Anomaly& a : sink.anomalies) {
    found.emplace_back(a.kind, a.line);
  }
  EXPECT_EQ(found, GetParam().anomalies);
  std::vector<PeriodState> states;
  for (const Period& p : sink.periods) {
    states.push_back(state_of(p));
  }
  EXPECT_EQ(states, GetParam().periods);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolStructure,
    ::testing::Values(
        StructureCase{"EmptyFile", "", {{AnomalyKind::kNoHeader, 1}}, {}},
        StructureCase{"CopyWithoutItsBeginning",
                      "Aus: 01-10-2005 17:31\r\n\r\nAn:  01-11-2005 07:55\r\n",
                      {{AnomalyKind::kNoHeader, 1}},
                      {PeriodState::kStartUnknown, PeriodState::kOpen}},
        StructureCase{
            "TwoErrorRecords",
            kHead + kError + kError + "Aus: 01-12-2005 16:47\r\n",
            {{AnomalyKind::kOffWithoutOn, 6}},
            {PeriodState::kEndUnknown, PeriodState::kBothUnknown, PeriodState::kStartUnknown}},
        StructureCase{"SwitchOnWithoutSwitchOff",
                      kHead + "An:  01-11-2005 07:55\r\n",
                      {{AnomalyKind::kOnWithoutOff, 4}},
                      {PeriodState::kEndUnknown, PeriodState::kOpen}},
        StructureCase{"ClockSetBackWhileRunning",
                      kHead + "Aus: 01-10-2005 06:00\r\n\r\nAn:  01-11-2005 07:55\r\n",
                      {{AnomalyKind::kEndBeforeStart, 4}},
                      {PeriodState::kEndBeforeStart, PeriodState::kOpen}},
        StructureCase{"ProtocolsJoinedEndToEnd",
                      kHead + kHead,
                      {{AnomalyKind::kHeaderInside, 4}},
                      {PeriodState::kEndUnknown, PeriodState::kOpen}},
        StructureCase{"EmptyLineOutsideARecord",
                      kHead + "\r\n",
                      {{AnomalyKind::kStrayLine, 4}},
                      {PeriodState::kOpen}},
        StructureCase{"SwitchOnNotAStamp",
                      kHead + "Aus: 01-10-2005 17:31\r\n\r\nAn:  gestern\r\nAus: 01-11-2005 "
                              "17:00\r\n",
                      {{AnomalyKind::kOnNotAStamp, 6}, {AnomalyKind::kOffWithoutOn, 7}},
                      {PeriodState::kClosed, PeriodState::kStartUnknown}},
        StructureCase{"CutAfterSwitchOff",
                      kHead + "Aus: 01-10-2005 17:31\r\n",
                      {{AnomalyKind::kOffWithoutOn, 4}},
                      {PeriodState::kClosed}},
        StructureCase{"OverlongLine",
                      kHead + std::string(3 * ProtocolReader::kMaxKeptLine, 'x') + "\r\n",
                      {{AnomalyKind::kStrayLine, 4}},
                      {PeriodState::kOpen}}),
    [](const ::testing::TestParamInfo<StructureCase>& param) { return param.param.name; });

}  // namespace
}  // namespace netzwach::report
