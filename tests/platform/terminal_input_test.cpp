#include "platform/posix/terminal_input.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace netzwach::posix {
namespace {

using platform::Key;

struct ReportCase {
  std::string_view bytes;
  std::optional<CursorReport> report;
};

class FindCursorReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(FindCursorReport, FindsTheFirstCompleteReport) {
  const auto found = find_cursor_report(GetParam().bytes);
  const auto& expected = GetParam().report;
  ASSERT_EQ(found.has_value(), expected.has_value());
  if (expected) {
    EXPECT_EQ(found->begin, expected->begin);
    EXPECT_EQ(found->end, expected->end);
    EXPECT_EQ(found->row, expected->row);
    EXPECT_EQ(found->column, expected->column);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindCursorReport,
    ::testing::Values(ReportCase{"\033[12;40R", CursorReport{0, 8, 12, 40}},
                      ReportCase{"ab\033[3;4Rcd", CursorReport{2, 8, 3, 4}},
                      ReportCase{"\033\033[1;2R", CursorReport{1, 7, 1, 2}},
                      ReportCase{"\033[A\033[25;80R", CursorReport{3, 11, 25, 80}},
                      ReportCase{"\033[1;1R\033[2;2R", CursorReport{0, 6, 1, 1}},
                      ReportCase{"\033[99999;1R", CursorReport{0, 10, 99999, 1}},
                      ReportCase{"\033[123456;1R", std::nullopt},
                      ReportCase{"\033[12;4", std::nullopt}, ReportCase{"\033[12R", std::nullopt},
                      ReportCase{"\033[;4R", std::nullopt}, ReportCase{"\033[4;R", std::nullopt},
                      ReportCase{"[1;2R", std::nullopt}, ReportCase{"\033", std::nullopt},
                      ReportCase{"", std::nullopt}),
    [](const auto& param_info) { return netzwach::testing::bytes_name(param_info.param.bytes); });

struct ByteCase {
  char byte;
  Key key;
};

class KeyOfByte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(KeyOfByte, TellsWhatTheByteStandsFor) {
  EXPECT_EQ(key_of_byte(GetParam().byte), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyOfByte,
                         ::testing::Values(ByteCase{'\x13', Key::Hold}, ByteCase{'\x10', Key::Echo},
                                           ByteCase{'\x03', Key::Other},
                                           ByteCase{'\x11', Key::Other}, ByteCase{'a', Key::Other},
                                           ByteCase{'\r', Key::Other}, ByteCase{'\033', Key::Other},
                                           ByteCase{'\0', Key::Other},
                                           ByteCase{'\x93', Key::Other}),
                         [](const auto& param_info) {
                           return netzwach::testing::bytes_name(
                               std::string(1, param_info.param.byte));
                         });

}  // namespace
}  // namespace netzwach::posix
