// The headless machine's standard handles and messages: the lines that reach the service's
// event log.
#include "platform/win32/event_log_std_handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/event_log_messages.h"

namespace netzwach::win32 {
namespace {

class RecordedLog final : public MessageLog {
 public:
  void inform(std::wstring_view line) override { lines.push_back(L"I " + std::wstring(line)); }
  void report_error(std::wstring_view line) override {
    lines.push_back(L"E " + std::wstring(line));
  }
  std::vector<std::wstring> lines;
};

TEST(EventLogStdHandles, LogsEachLineOnceItEndsButNotTheMinutesStamp) {
  RecordedLog log;
  EventLogStdHandles handles(log);
  handles.write_output(
      "Netzwach - Ueberpr\x81"
      "fung\r\n\r\nAn:  01-04-2027 14:11\r\n");
  handles.write_output("01-04-2027 14:12\r");
  handles.write_output("Laufzeitfehler 75 ");
  EXPECT_EQ(log.lines.size(), 2U);  // the last line has not ended yet
  handles.write_output("bei 0001:0002.   \r\n");
  EXPECT_EQ(log.lines,
            (std::vector<std::wstring>{L"I Netzwach - Ueberprüfung", L"I An:  01-04-2027 14:11",
                                       L"I Laufzeitfehler 75 bei 0001:0002."}));
}

TEST(EventLogStdHandles, IsRedirectedBothWaysAndSendsNoReportLineTwice) {
  RecordedLog log;
  EventLogStdHandles handles(log);
  EXPECT_TRUE(handles.output_redirected());
  EXPECT_TRUE(handles.input_redirected());
  // The report's line reaches the log through the screen's output already.
  EXPECT_FALSE(handles.error_redirected());
}

TEST(EventLogMessages, LogsAMessageAsOneEntryWithoutItsLineEnd) {
  RecordedLog log;
  EventLogMessages messages(log);
  messages.write_error("Netzwach läuft in diesem Verzeichnis bereits.\n");
  messages.write_output("netzwach 1.0.0\n");
  EXPECT_EQ(log.lines,
            (std::vector<std::wstring>{L"E Netzwach läuft in diesem Verzeichnis bereits.",
                                       L"I netzwach 1.0.0"}));
}

}  // namespace
}  // namespace netzwach::win32
