#include "cmd/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"

namespace netzwach::cmd {
namespace {

using Mode = Redirection::Mode;

struct ParseCase {
  std::string line;
  std::vector<std::string> words;
  Redirection output;
  bool refused = false;
};

class ParseLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLine, GivesWordsAndRedirection) {
  const ParsedLine parsed = parse_command_line(GetParam().line);
  EXPECT_EQ(!parsed.problem.empty(), GetParam().refused) << parsed.problem;
  if (!GetParam().refused) {
    EXPECT_EQ(parsed.words, GetParam().words);
    EXPECT_EQ(parsed.output, GetParam().output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseLine,
    ::testing::Values(ParseCase{"copy NETZWACH.TMP NETZWACH.BCK >nul",
                                {"copy", "NETZWACH.TMP", "NETZWACH.BCK"},
                                {Mode::Replace, "nul"}},
                      ParseCase{"copy NETZWACH.DAT a:\\NETZWACH.DAT >nul",
                                {"copy", "NETZWACH.DAT", "a:\\NETZWACH.DAT"},
                                {Mode::Replace, "nul"}},
                      ParseCase{"copy a b > nul", {"copy", "a", "b"}, {Mode::Replace, "nul"}},
                      ParseCase{"copy a b >>log", {"copy", "a", "b"}, {Mode::Append, "log"}},
                      ParseCase{"copy a b >> log", {"copy", "a", "b"}, {Mode::Append, "log"}},
                      ParseCase{"copy a b>x", {"copy", "a", "b"}, {Mode::Replace, "x"}},
                      ParseCase{">x copy a b", {"copy", "a", "b"}, {Mode::Replace, "x"}},
                      ParseCase{"copy a b >x >>y", {"copy", "a", "b"}, {Mode::Append, "y"}},
                      ParseCase{"  copy\ta   b  ", {"copy", "a", "b"}, {}},
                      ParseCase{"copy \"mein a\" \"c:\\b>c\"", {"copy", "mein a", "c:\\b>c"}, {}},
                      ParseCase{"copy a >\"b c\"", {"copy", "a"}, {Mode::Replace, "b c"}},
                      ParseCase{"", {}, {}}, ParseCase{"   ", {}, {}},
                      ParseCase{"copy a b >", {}, {}, true},
                      ParseCase{"copy a b >> ", {}, {}, true},
                      ParseCase{"copy a b < x", {}, {}, true},
                      ParseCase{"copy a | more", {}, {}, true}),
    [](const auto& param_info) { return netzwach::testing::bytes_name(param_info.param.line); });

struct TailCase {
  std::vector<std::string> arguments;
  bool accepted;
  std::string line;
};

class CommandLineOf : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineOf, TakesWhatFollowsSlashC) {
  std::string line = "left over";
  EXPECT_EQ(command_line_of(GetParam().arguments, line), GetParam().accepted);
  if (GetParam().accepted) {
    EXPECT_EQ(line, GetParam().line);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineOf,
                         ::testing::Values(TailCase{{}, true, ""}, TailCase{{"/C"}, true, ""},
                                           TailCase{{"/C", "copy a b"}, true, "copy a b"},
                                           TailCase{{"/c", "copy", "a", "b"}, true, "copy a b"},
                                           TailCase{{"/Ccopy a b"}, true, "copy a b"},
                                           TailCase{{"copy", "a", "b"}, false, ""},
                                           TailCase{{"/K", "copy a b"}, false, ""}),
                         [](const auto& param_info) {
                           return netzwach::testing::list_name(param_info.param.arguments);
                         });

TEST(SameIgnoringCase, FoldsOnlyTheLettersAToZ) {
  EXPECT_TRUE(same_ignoring_case("NETZWACH.Dat", "netzwach.dAT"));
  EXPECT_FALSE(same_ignoring_case("NETZWACH.DAT", "NETZWACH.DA"));
  EXPECT_FALSE(same_ignoring_case("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are no letters
  EXPECT_FALSE(same_ignoring_case("\xc4", "\xe4"));
}

}  // namespace
}  // namespace netzwach::cmd
