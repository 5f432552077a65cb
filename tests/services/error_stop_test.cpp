#include "services/error_stop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "services/console.h"
#include "services/error_report.h"
#include "services/message_table.h"

namespace netzwach {
namespace {

using testing::FakePlatform;

struct ReportCase {
  MessageNumber number;
  std::string expected;
};

class ErrorReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReport, HasTheBytesOfItsNumber) {
  EXPECT_EQ(error_report(GetParam().number, {0x1F05, 0x00A4}), GetParam().expected);
}

const std::string kLocation =
    " in Zeile Keine Zeilennummer in Modul NETZWACH an Adresse 1F05:00A4\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReport,
    ::testing::Values(
        ReportCase{62, "\r\nEingabe nach Dateiende" + kLocation},
        ReportCase{55, "\r\nDatei bereits ge\224ffnet" + kLocation},
        // A number without an entry still shows where it failed.
        ReportCase{1, "\r\nFehler kann nicht ausgegeben werden" + kLocation},
        ReportCase{0x9007, "\r\nAu\341erhalb des Stapelbereichs" + kLocation},
        ReportCase{0x9400, "\r\nKeine Zeilennummer in Modul NETZWACH an Adresse 1F05:00A4\r\n"},
        ReportCase{0x9800, "\r\nDOS 2.10 oder h\224here Version erforderlich\r\n"},
        ReportCase{0x9803, "\r\nDOS-Speicherbereich Fehler\r\n"}),
    [](const auto& param_info) { return "Number" + std::to_string(param_info.param.number); });

TEST(MessageTable, EveryNumberedErrorOfTheServicesHasItsGermanText) {
  const std::vector<std::pair<MessageNumber, std::string>> expected{
      {5, "Unzul\204ssiger Funktionsaufruf"},
      {7, "Speicherkapazit\204t reicht nicht aus"},
      {14, "Platz f\201r Zeichenkette nicht ausreichend"},
      {24, "Laufzeitfehler am Ger\204t"},
      {25, "Ger\204tefehler"},
      {27, "Papier zu Ende"},
      {52, "Falscher Dateiname oder Dateinummer"},
      {53, "Datei nicht gefunden"},
      {54, "Falscher Dateimodus"},
      {57, "Ger\204te-E/A-Fehler"},
      {61, "Diskette/Festplatte voll"},
      {63, "Falsche Datensatznummer"},
      {64, "Unzul\204ssiger Dateiname"},
      {67, "Zu viele Dateien"},
      {68, "Ger\204t nicht verf\201gbar"},
      {70, "Zugriff nicht gestattet"},
      {71, "Diskette nicht bereit"},
      {72, "Datentr\204gerfehler"},
      {75, "Pfad-/Datei-Zugriffsfehler"},
      {76, "Pfad nicht gefunden"},
      {255, "Fehler kann nicht ausgegeben werden"},
      {0x9804, "Far Heap besch\204digt"},
      {0x9A00, "R6000\r\n- Stapel\201berlauf\r\n"},
  };
  // Each has an entry of its own, not the text of a number without one (255 is that entry).
  const std::string_view no_entry = message_text(message::kNoEntry);
  for (const auto& [number, text] : expected) {
    EXPECT_TRUE(number == 255 || message_text(number) != no_entry) << number;
    EXPECT_EQ(message_text(number), text) << number;
  }
  EXPECT_EQ(message_text(2), no_entry) << "a number without an entry";
}

/// Channels that can be left open and made to fail at their close.
class Channels final : public ClosingStep {
 public:
  void close_all() override {
    ++close_alls;
    while (!open.empty()) {
      const MessageNumber failure = open.back();
      open.pop_back();
      if (failure != 0) {
        raise_error(failure);  // released before the error, as a failing close does
      }
    }
  }
  bool any_open() const override { return !open.empty(); }

  std::vector<MessageNumber> open;  // one entry per channel: 0, or the error its close raises
  int close_alls = 0;
};

class ErrorStopTest : public ::testing::Test {
 protected:
  ErrorStopTest() : console_(platform_.services) { console_.hand_closing_step(channels_); }

  void start_running() {
    console_.screen().start_up_display();
    console_.screen().detect_redirection();
    console_.step(0x0100);
    console_.clear_screen();
    console_.write_line(Text("Zeile eins"));
  }
  std::string row(uint8_t r) const { return platform_.video.row(r); }

  FakePlatform platform_;
  Console console_;
  Channels channels_;
};

TEST_F(ErrorStopTest, ReportClosingStepPromptAndTheErrorAsExitCode) {
  start_running();
  console_.step(0x0123);
  channels_.open = {0, 0};
  platform_.keyboard.then_keys({platform::Key::Other});

  EXPECT_EQ(console_.error_stop().run_error(error::kInputPastEnd), 62);

  // The report is one line of 89 characters; the screen wraps it after 80.
  EXPECT_EQ(row(1), "Zeile eins");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3),
            "Eingabe nach Dateiende in Zeile Keine Zeilennummer in Modul NETZWACH an Adresse");
  EXPECT_EQ(row(4), "1F05:0123");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Beliebige Taste zum Fortsetzen dr\201cken");
  EXPECT_TRUE(channels_.open.empty());
  EXPECT_EQ(platform_.keyboard.key_waits, 1);
  EXPECT_EQ(platform_.system.pauses.size(), 1u);
  EXPECT_FALSE(platform_.keyboard.started());     // the keyboard is handed back
  EXPECT_FALSE(platform_.video.window_is_set());  // and the whole screen scrolls again
}

TEST_F(ErrorStopTest, TheReportMayScrollTheBottomRowToo) {
  start_running();
  for (int i = 0; i < 30; ++i) {
    console_.write_line(Text("x"));
  }
  platform_.keyboard.then_keys({platform::Key::Other});
  console_.error_stop().run_error(error::kDiskFull);
  EXPECT_EQ(row(25), "");  // the prompt's closing line end scrolled it up
  EXPECT_EQ(row(24), "Beliebige Taste zum Fortsetzen dr\201cken");
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(row(22), "e 1F05:0100");
  EXPECT_EQ(row(21).substr(0, 24), "Diskette/Festplatte voll");
}

TEST_F(ErrorStopTest, AFailingCloseGivesASecondReportAndTheRestAreStillClosed) {
  start_running();
  channels_.open = {0, error::kDiskFull, 0};
  platform_.keyboard.then_keys({platform::Key::Other});
  const int exit_code = console_.error_stop().run_error(error::kFileNotFound);
  EXPECT_TRUE(channels_.open.empty());
  EXPECT_EQ(channels_.close_alls, 2);
  EXPECT_EQ(row(3).substr(0, 20), "Datei nicht gefunden");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6).substr(0, 24), "Diskette/Festplatte voll");
  EXPECT_EQ(row(9), "Beliebige Taste zum Fortsetzen dr\201cken");
  EXPECT_EQ(platform_.keyboard.key_waits, 1);
  EXPECT_EQ(exit_code, error::kDiskFull) << "the stop ends with the number of the second report";
}

TEST_F(ErrorStopTest, RedirectedOutputGetsTheReportBytesAndNoPrompt) {
  platform_.std_handles.output_is_redirected = true;
  start_running();
  console_.step(0x0200);
  EXPECT_EQ(console_.error_stop().run_error(error::kPathNotFound), 76);
  EXPECT_EQ(platform_.std_handles.output,
            "Zeile eins\r\n\r\nPfad nicht gefunden in Zeile Keine Zeilennummer in Modul "
            "NETZWACH an Adresse 1F05:0200\r\n");
  EXPECT_EQ(platform_.keyboard.key_waits, 0);
}

TEST_F(ErrorStopTest, RedirectedInputLeavesThePromptOut) {
  platform_.std_handles.input_is_redirected = true;
  start_running();
  console_.error_stop().run_error(error::kPathNotFound);
  EXPECT_EQ(platform_.keyboard.key_waits, 0);
  EXPECT_EQ(row(5), "");
}

TEST_F(ErrorStopTest, BreakStopShowsInterruptedAtTheCursorThenThePrompt) {
  start_running();
  channels_.open = {0};
  platform_.keyboard.then_keys({platform::Key::Break});  // Ctrl+C counts as the key
  EXPECT_EQ(console_.error_stop().run_break(), 0);
  EXPECT_EQ(row(2), "*Unterbrochen*");
  EXPECT_EQ(row(3), "Beliebige Taste zum Fortsetzen dr\201cken");
  EXPECT_TRUE(channels_.open.empty());
  EXPECT_GE(platform_.keyboard.discards, 1);
}

TEST_F(ErrorStopTest, StartUpFailuresShowTheMessageAloneAndNoPrompt) {
  start_running();
  console_.error_stop().run_error(message::kStartupMemory);
  EXPECT_EQ(row(3), "Speicherkapazit\204t reicht nicht aus");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(platform_.keyboard.key_waits, 0);
}

TEST_F(ErrorStopTest, AQuietEndClosesAndPutsBackWithoutAWord) {
  start_running();
  channels_.open = {0};
  EXPECT_EQ(console_.error_stop().run_finish(), 0);
  EXPECT_TRUE(channels_.open.empty());
  EXPECT_EQ(row(2), "");
  EXPECT_FALSE(platform_.keyboard.started());
}

}  // namespace
}  // namespace netzwach

namespace netzwach {
namespace {

enum class StopKind { Error, Break, Finish };

struct ExitCase {
  std::string name;
  StopKind kind;
  MessageNumber number;         // for an error stop
  MessageNumber close_failure;  // raised by the closing step, 0 for none
  int exit_code;
};

class ErrorStopExitCode : public ::testing::TestWithParam<ExitCase> {};

// A service manager or a script must tell a failure from a normal end by the code alone.
TEST_P(ErrorStopExitCode, TellsHowTheProgramEnded) {
  const ExitCase& c = GetParam();
  FakePlatform platform;
  platform.std_handles.input_is_redirected = true;  // no key prompt to answer
  Console console(platform.services);
  Channels channels;
  channels.open = {c.close_failure};
  console.hand_closing_step(channels);
  console.screen().start_up_display();
  console.screen().detect_redirection();

  int code = -1;
  switch (c.kind) {
    case StopKind::Error:
      code = console.error_stop().run_error(c.number);
      break;
    case StopKind::Break:
      code = console.error_stop().run_break();
      break;
    case StopKind::Finish:
      code = console.error_stop().run_finish();
      break;
  }
  EXPECT_EQ(code, c.exit_code);
  EXPECT_TRUE(channels.open.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorStopExitCode,
    ::testing::Values(
        ExitCase{"Error62", StopKind::Error, error::kInputPastEnd, 0, 62},
        ExitCase{"Error5", StopKind::Error, error::kIllegalFunctionCall, 0, 5},
        ExitCase{"Error76", StopKind::Error, error::kPathNotFound, 0, 76},
        ExitCase{"NumberWithoutEntry", StopKind::Error, 1, 0, 1},
        ExitCase{"DosVersionMessageOnly", StopKind::Error, message::kDosVersion, 0, 255},
        ExitCase{"StartupMemoryMessageOnly", StopKind::Error, message::kStartupMemory, 0, 255},
        ExitCase{"FarHeapMessageOnly", StopKind::Error, message::kFarHeap, 0, 255},
        // No exit code has room for a number above 255.
        ExitCase{"FatalWithoutErrorNumber", StopKind::Error, message::kOutsideStack, 0, 255},
        ExitCase{"StopStartsOverWithTheLastReport", StopKind::Error, error::kFileNotFound,
                 error::kDiskFull, 61},
        ExitCase{"Break", StopKind::Break, 0, 0, 0},
        ExitCase{"BreakWhoseCloseFails", StopKind::Break, 0, error::kDiskFull, 61},
        ExitCase{"QuietEnd", StopKind::Finish, 0, 0, 0},
        ExitCase{"QuietEndWhoseCloseFails", StopKind::Finish, 0, error::kDeviceIo, 57}),
    [](const ::testing::TestParamInfo<ExitCase>& param) { return param.param.name; });

TEST_F(ErrorStopTest, WithStandardErrorRedirectedEveryReportLineGoesThereToo) {
  platform_.std_handles.error_is_redirected = true;
  start_running();
  console_.step(0x0218);
  channels_.open = {error::kDiskFull};
  platform_.keyboard.then_keys({platform::Key::Other});
  console_.error_stop().run_error(error::kInputPastEnd);

  const std::vector<std::string> expected{
      "Eingabe nach Dateiende in Zeile Keine Zeilennummer in Modul NETZWACH an Adresse "
      "1F05:0218",
      "Diskette/Festplatte voll in Zeile Keine Zeilennummer in Modul NETZWACH an Adresse "
      "1F05:0218"};
  EXPECT_EQ(platform_.std_handles.error_lines, expected);
  // The screen shows the reports and waits for the key as it always did.
  EXPECT_EQ(platform_.keyboard.key_waits, 1);
  EXPECT_EQ(row(3).substr(0, 22), "Eingabe nach Dateiende");
}

TEST_F(ErrorStopTest, StandardErrorGetsNothingWhenItIsTheTerminalOrTheStopIsABreak) {
  start_running();
  platform_.keyboard.then_keys({platform::Key::Other});
  console_.error_stop().run_error(error::kInputPastEnd);
  EXPECT_TRUE(platform_.std_handles.error_lines.empty());

  FakePlatform redirected;
  redirected.std_handles.error_is_redirected = true;
  redirected.std_handles.input_is_redirected = true;
  Console console(redirected.services);
  console.screen().start_up_display();
  console.screen().detect_redirection();
  console.error_stop().run_break();
  console.error_stop().run_error(message::kDosVersion);
  EXPECT_EQ(redirected.std_handles.error_lines,
            std::vector<std::string>{"DOS 2.10 oder h\224here Version erforderlich"});
}

}  // namespace
}  // namespace netzwach
