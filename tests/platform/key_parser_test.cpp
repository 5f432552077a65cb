#include "platform/posix/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace netzwach::posix {
namespace {

using platform::Key;

/// One piece of input: the bytes, when they came, and whether a cursor query went out (or
/// was given up) just before.
struct Piece {
  std::string bytes;
  Millis at = 0;
  enum class Before : uint8_t { Nothing, Query, GiveUp } before = Before::Nothing;
};

struct ParseCase {
  const char* name;
  std::vector<Piece> pieces;
  std::vector<Key> keys;
  std::optional<CursorReport> report;
};

class KeyParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyParserTable, TurnsBytesAndTimesIntoKeysAndReports) {
  KeyParser parser;
  std::vector<Key> keys;
  std::optional<CursorReport> report;
  for (const Piece& piece : GetParam().pieces) {
    if (piece.before == Piece::Before::Query) {
      parser.expect_report(piece.at);
    } else if (piece.before == Piece::Before::GiveUp) {
      parser.give_up(piece.at);
    }
    ParsedInput parsed = parser.feed(piece.bytes, piece.at);
    keys.insert(keys.end(), parsed.keys.begin(), parsed.keys.end());
    if (parsed.report) {
      report = parsed.report;
    }
  }
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(report, GetParam().report);
}

using B = Piece::Before;
constexpr Key O = Key::Other;
constexpr Key H = Key::Hold;
constexpr Key E = Key::Echo;

INSTANTIATE_TEST_SUITE_P(
    Table, KeyParserTable,
    ::testing::Values(
        ParseCase{"ControlKeys",
                  {{"\x13\x10"
                    "a",
                    0}},
                  {H, E, O},
                  std::nullopt},
        ParseCase{"ArrowKeyIsOneKey", {{"\033[A", 0}}, {O}, std::nullopt},
        ParseCase{"FunctionKeyIsOneKey", {{"\033OP\x13", 0}}, {O, H}, std::nullopt},
        ParseCase{"EscapeAloneIsAKey", {{"\033", 0}}, {O}, std::nullopt},
        ParseCase{"ReportBetweenKeys",
                  {{"\x13\033[12;40R\x10", 5, B::Query}},
                  {H, E},
                  CursorReport{12, 40}},
        ParseCase{
            "ReportInTwoPieces", {{"a\033[7;", 5, B::Query}, {"1R", 6}}, {O}, CursorReport{7, 1}},
        ParseCase{"ReportLikeBytesUnaskedAreKeys", {{"\033[3;4R", 0}}, {O}, std::nullopt},
        ParseCase{"LateReportIsDropped",
                  {{"", 0, B::Query}, {"\033[3;4R\x13", 400, B::GiveUp}},
                  {H},
                  std::nullopt},
        ParseCase{"ReportLongAfterGivingUpIsKeys",
                  {{"", 0, B::Query}, {"", 400, B::GiveUp}, {"\033[3;4R", 400 + 3001}},
                  {O},
                  std::nullopt},
        ParseCase{"OnlyTheFirstLateReportIsDropped",
                  {{"", 0, B::Query}, {"\033[3;4R", 400, B::GiveUp}, {"\033[3;4R", 401}},
                  {O},
                  std::nullopt},
        ParseCase{"NoDigitsIsNoReport", {{"\033[;R", 5, B::Query}}, {O}, std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace netzwach::posix
