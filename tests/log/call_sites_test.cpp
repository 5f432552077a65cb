// The code location that a report shows for each failing call of the main sequence. The
// numbers are fixed so that a report means the same in every build: this table holds them as
// the reports show them, so that a changed number fails here.
#include <gtest/gtest.h>

#include <map>

#include "log_fixture.h"

namespace netzwach::testing {
namespace {

const std::string kFirstStartRecord =
    "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
const std::string kStamp = "01-10-2005 17:31\r\n";

struct Layout {
  std::string name;
  std::map<std::string, std::string> files;
  std::vector<std::string> reports;  ///< in the order of the calls that fail, repeats merged
  friend void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }
};

/// One start on `layout`'s files, `arm` arming its faults; what it ended with.
std::string start_on(const Layout& layout,
                     const std::function<void(FaultyFileSystem&, Start&)>& arm,
                     std::vector<FaultyFileSystem::Call>* calls = nullptr) {
  TempDir dir;
  CurrentDirectory here(dir.path());
  std::filesystem::create_directory(dir / "drive-a");
  for (const auto& [name, content] : layout.files) {
    write_file(dir / name, content);
  }
  NativeFileSystem real;
  FaultyFileSystem files(real);
  Start start(files, dir / "drive-a");
  arm(files, start);
  start.run(start.at(2005, 1, 11, 7, 55), 1);
  if (calls != nullptr) {
    *calls = files.calls();
  }
  return start.error == 0 ? "-" : std::to_string(start.error) + " at " + start.location();
}

class CallSites : public ::testing::TestWithParam<Layout> {};

// Each file call of the start fails in turn, and then each command run: the report names the
// step it failed in (a failure inside the interpreter is its own and reports nothing here).
TEST_P(CallSites, AFailureAtEachCallIsReportedAtItsStep) {
  const Layout& layout = GetParam();
  std::vector<FaultyFileSystem::Call> calls;
  ASSERT_EQ(start_on(
                layout, [](FaultyFileSystem&, Start&) {}, &calls),
            "-");

  std::vector<std::string> reports;
  const auto note = [&reports](const std::string& report) {
    if (reports.empty() || reports.back() != report) {
      reports.push_back(report);
    }
  };
  std::map<FileOp, int> seen;
  for (const auto& call : calls) {
    const int nth = ++seen[call.op];
    note(start_on(layout, [&](FaultyFileSystem& files, Start&) {
      files.fail(call.op, nth, platform::FileError::DeviceIo);
    }));
  }
  for (int run = 1; run <= 2; ++run) {
    note(start_on(layout, [run](FaultyFileSystem&, Start& start) { start.not_started = run; }));
  }
  EXPECT_EQ(reports, layout.reports);
}

/// The lists joined in order.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The pieces the starts share: a restart's decision, the temp file's look and read, the
// switch-on minute stamped into it, the restart record's open, and behind every record the
// floppy copy and two heartbeat passes.
const std::vector<std::string> kRestartDecision = {"68 at 1F05:0100", "57 at 1F05:0100",
                                                   "57 at 1F05:0108", "57 at 1F05:0200"};
const std::vector<std::string> kTempReadBack = {
    "68 at 1F05:0204", "57 at 1F05:0204", "57 at 1F05:0208", "57 at 1F05:0210",
    "68 at 1F05:0214", "57 at 1F05:0214", "57 at 1F05:0218", "57 at 1F05:021C"};
const std::vector<std::string> kSwitchOnStamp = {"68 at 1F05:0280", "-", "57 at 1F05:0280",
                                                 "57 at 1F05:0288"};
const std::vector<std::string> kRestartRecordOpen = {"68 at 1F05:0260", "-", "57 at 1F05:0260"};
const std::vector<std::string> kAfterTheRecord = {"-",
                                                  "68 at 1F05:0314",
                                                  "-",
                                                  "57 at 1F05:0314",
                                                  "57 at 1F05:031C",
                                                  "-",
                                                  "68 at 1F05:0314",
                                                  "-",
                                                  "57 at 1F05:0314",
                                                  "57 at 1F05:031C",
                                                  "5 at 1F05:0300",
                                                  "5 at 1F05:0310"};

INSTANTIATE_TEST_SUITE_P(
    Starts, CallSites,
    ::testing::Values(
        Layout{"FirstStart",
               {},
               joined({{"68 at 1F05:0100", "57 at 1F05:0100", "76 at 1F05:0100", "57 at 1F05:0100",
                        "57 at 1F05:0108", "57 at 1F05:014C", "68 at 1F05:0150", "-",
                        "57 at 1F05:0150", "57 at 1F05:0160", "68 at 1F05:0164", "-",
                        "57 at 1F05:0164", "76 at 1F05:0164", "57 at 1F05:0164", "57 at 1F05:016C"},
                       kAfterTheRecord})},
        Layout{"RestartFromTheTempFile",
               {{"NETZWACH.DAT", kFirstStartRecord}, {"NETZWACH.TMP", kStamp}},
               joined({kRestartDecision,
                       kTempReadBack,
                       kSwitchOnStamp,
                       kRestartRecordOpen,
                       {"57 at 1F05:0270"},
                       kAfterTheRecord})},
        Layout{"RestartFromTheBackup",
               {{"NETZWACH.DAT", kFirstStartRecord}, {"NETZWACH.BCK", kStamp}},
               joined({kRestartDecision,
                       {"68 at 1F05:0204", "57 at 1F05:0204", "76 at 1F05:0204", "57 at 1F05:0204",
                        "57 at 1F05:0208", "57 at 1F05:0220", "68 at 1F05:0224", "57 at 1F05:0224",
                        "57 at 1F05:0228", "57 at 1F05:0230", "68 at 1F05:0234", "57 at 1F05:0234",
                        "57 at 1F05:0238", "57 at 1F05:023C"},
                       kSwitchOnStamp,
                       kRestartRecordOpen,
                       {"57 at 1F05:0270"},
                       kAfterTheRecord})},
        // A read-back line longer than a channel's buffer is written out at its own step.
        Layout{"RestartWithALongLine",
               {{"NETZWACH.DAT", kFirstStartRecord}, {"NETZWACH.TMP", std::string(600, 'x')}},
               joined({kRestartDecision,
                       kTempReadBack,
                       kSwitchOnStamp,
                       kRestartRecordOpen,
                       {"57 at 1F05:0264", "57 at 1F05:0270"},
                       kAfterTheRecord})},
        Layout{"ErrorRecord",
               {{"NETZWACH.DAT", kFirstStartRecord}},
               joined({kRestartDecision,
                       {"68 at 1F05:0204", "57 at 1F05:0204", "76 at 1F05:0204", "57 at 1F05:0204",
                        "57 at 1F05:0208", "57 at 1F05:0220", "68 at 1F05:0224", "57 at 1F05:0224",
                        "76 at 1F05:0224", "57 at 1F05:0224", "57 at 1F05:0228", "57 at 1F05:0240",
                        "68 at 1F05:0244", "-", "57 at 1F05:0244", "57 at 1F05:0250"},
                       kAfterTheRecord})}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace netzwach::testing
