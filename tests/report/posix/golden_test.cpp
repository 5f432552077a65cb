// The whole program's outputs for the fixtures, byte for byte, against the files in
// tests/report/golden (fixture name, then .txt, .csv, .json or .html). A deliberate change of
// an output is written there by running the test with REPORT_GOLDEN_UPDATE=1 and then read
// in the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "report_support.h"

namespace netzwach::report {
namespace {

struct GoldenCase {
  std::string fixture;  // without ".dat"
  std::string extension;
  std::vector<std::string> options;
  /// The protocols read, where they are not the one fixture.
  std::vector<std::string> files;
};

// A room of four machines, all protocols called NETZWACH.DAT: three are switched off within a
// minute of each other on the Monday; on the Tuesday one's clock is three minutes behind.
const std::vector<std::string> kRoom = {"raum/kasse1/NETZWACH.DAT", "raum/kasse2/NETZWACH.DAT",
                                        "raum/lager/NETZWACH.DAT", "raum/buero/NETZWACH.DAT"};

std::string golden_path(const GoldenCase& c) {
  return std::string(REPORT_GOLDEN) + "/" + c.fixture + "." + c.extension;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, OutputIsByteForByteTheStoredOne) {
  const GoldenCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  if (c.files.empty()) {
    arguments.push_back(c.fixture + ".dat");
  }
  arguments.insert(arguments.end(), c.files.begin(), c.files.end());
  const auto run =
      testing::run_program(arguments, REPORT_FIXTURES, {"TZ=Europe/Berlin", "LC_ALL=C.UTF-8"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  if (std::getenv("REPORT_GOLDEN_UPDATE") != nullptr) {
    std::ofstream(golden_path(c), std::ios::binary) << run.out;
  }
  std::ifstream in(golden_path(c), std::ios::binary);
  ASSERT_TRUE(in.good()) << golden_path(c);
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(run.out, expected) << golden_path(c);
}

std::vector<GoldenCase> all_cases() {
  std::vector<GoldenCase> cases;
  for (const char* fixture :
       {"worked_example", "damaged", "hostile", "midnight_switch_off", "clock_wrong_at_boot",
        "midnight_reading", "end_before_start", "daylight_saving_berlin"}) {
    cases.push_back({fixture, "txt", {}, {}});
    cases.push_back({fixture, "csv", {"--csv"}, {}});
    cases.push_back({fixture, "json", {"--json"}, {}});
    cases.push_back({fixture, "html", {"--html", "/dev/stdout"}, {}});
  }
  cases.push_back({"raum", "txt", {}, kRoom});
  cases.push_back({"raum", "csv", {"--csv"}, kRoom});
  cases.push_back({"raum", "json", {"--json"}, kRoom});
  cases.push_back({"raum", "html", {"--html", "/dev/stdout"}, kRoom});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           return param.param.fixture + "_" + param.param.extension;
                         });

}  // namespace
}  // namespace netzwach::report
