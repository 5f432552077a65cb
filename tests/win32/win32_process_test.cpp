#include "platform/win32/win32_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "case_name.h"
#include "platform/win32/command_tail.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system.h"
#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::read_file;
using netzwach::testing::TempDir;
using netzwach::testing::write_file;
using platform::RunOutcome;

struct TailCase {
  const char* what;
  std::wstring_view command_line;
  std::vector<std::string> arguments;
};

class InterpreterArguments : public ::testing::TestWithParam<TailCase> {};

TEST_P(InterpreterArguments, TakeTheLineAfterTheSwitchAsItStands) {
  EXPECT_EQ(interpreter_arguments(GetParam().command_line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterpreterArguments,
    ::testing::Values(
        TailCase{"CopyLine",
                 L"netzwach-cmd.exe /C copy NETZWACH.DAT a:\\",
                 {"/C", "copy NETZWACH.DAT a:\\"}},
        TailCase{"QuotedProgramWithBlanks",
                 L"\"C:\\Program Files\\Netzwach\\netzwach-cmd.exe\" /C copy a b >nul",
                 {"/C", "copy a b >nul"}},
        TailCase{"BlanksInsideTheLineStay", L"x /c copy  a   b", {"/C", "copy  a   b"}},
        TailCase{
            "QuotesAndBackslashesStay", L"x /C copy \"a b\" c:\\\\", {"/C", "copy \"a b\" c:\\\\"}},
        TailCase{"SwitchAlone", L"x /C", {"/C"}}, TailCase{"NoArguments", L"x", {}},
        TailCase{"NoSwitch", L"x copy  a", {"copy", "a"}},
        TailCase{"SwitchGluedToText", L"x /Ccopy a", {"/Ccopy", "a"}},
        TailCase{"Umlaut", L"x /C copy Gr\u00FC\u00DFe a:", {"/C", "copy Grüße a:"}}),
    ::netzwach::testing::NameByWhat());

TEST(CommandLine, QuotesThePathAndPassesTheArgumentsAsTheyAre) {
  EXPECT_EQ(command_line_of("C:\\Program Files\\cmd.exe", {"/C", "copy a \"b c\" >nul"}),
            L"\"C:\\Program Files\\cmd.exe\" /C copy a \"b c\" >nul");
  EXPECT_EQ(command_line_of("C:\\cmd.exe", {}), L"\"C:\\cmd.exe\"");
}

TEST(ProcessEnvironment, SpellsEveryNameInUpperCaseAsDosDid) {
  // Windows itself spells it "ComSpec"; the program looks for COMSPEC.
  EXPECT_EQ(with_upper_case_name("ComSpec=C:\\Windows\\cmd.exe"), "COMSPEC=C:\\Windows\\cmd.exe");
  EXPECT_EQ(with_upper_case_name("netzwach_drive_a=D:\\x=y"), "NETZWACH_DRIVE_A=D:\\x=y");
  EXPECT_EQ(with_upper_case_name("=C:=C:\\Users"), "=C:=C:\\Users");
  SetEnvironmentVariableW(L"NetzwachProbe", L"Wert");
  const std::vector<std::string> environment = process_environment();
  EXPECT_NE(std::find(environment.begin(), environment.end(), "NETZWACHPROBE=Wert"),
            environment.end());
  SetEnvironmentVariableW(L"NetzwachProbe", nullptr);
}

TEST(EnvironmentBlock, PutsCopycmdInPlaceOfAnyOther) {
  const std::wstring block = environment_block_of({"PATH=C:\\x", "copycmd=/-Y", "TZ=UTC"});
  EXPECT_EQ(block, std::wstring(L"PATH=C:\\x\0TZ=UTC\0COPYCMD=/Y\0\0", 29));
}

std::string own_interpreter() {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  return narrow(std::wstring_view(system, length)) + "\\cmd.exe";
}

TEST(Win32ProcessRun, GivesTheChildCopycmdAndTellsItsExitCode) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32Process process;
  const std::vector<std::string> environment = process_environment();
  EXPECT_EQ(process.run(own_interpreter(), {"/C", "echo %COPYCMD%>seen.txt"}, environment),
            RunOutcome::Succeeded);
  EXPECT_EQ(read_file(dir.path() / "seen.txt"), "/Y\r\n");
  EXPECT_EQ(process.run(own_interpreter(), {"/C", "exit 3"}, environment), RunOutcome::Ended);
}

TEST(Win32ProcessRun, TheInterpretersCopyOverwritesWithoutAsking) {
  // Without COPYCMD=/Y, cmd.exe's copy would wait for a "Yes" that nobody types.
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "NETZWACH.DAT", "neu");
  write_file(dir.path() / "ZIEL.DAT", "alt");
  Win32Process process;
  EXPECT_EQ(process.run(own_interpreter(), {"/C", "copy NETZWACH.DAT ZIEL.DAT >nul"},
                        process_environment()),
            RunOutcome::Succeeded);
  EXPECT_EQ(read_file(dir.path() / "ZIEL.DAT"), "neu");
}

TEST(Win32ProcessRun, AProgramThatIsNotThereIsNotStarted) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32Process process;
  EXPECT_EQ(process.run(dir.name("fehlt.exe"), {"/C", "x"}, {}), RunOutcome::NotStarted);
}

// Where a program without a console sends what its child wrote.
class RecordedOutput final : public platform::StdHandles {
 public:
  bool output_redirected() override { return true; }
  bool input_redirected() override { return true; }
  void write_output(std::string_view bytes) override { written += bytes; }
  bool error_redirected() override { return false; }
  void write_error_line(std::string_view /*text*/) override {}
  std::string written;
};

TEST(Win32ProcessRun, WithoutAConsoleTheChildsOutputAndErrorAreForwarded) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  RecordedOutput output;
  Win32Process process(&output);
  EXPECT_EQ(process.run(own_interpreter(), {"/C", "echo Kopiert& echo Fehlt 1>&2& exit 1"},
                        process_environment()),
            RunOutcome::Ended);
  EXPECT_EQ(output.written, "Kopiert\r\nFehlt \r\n\r\n");  // cmd.exe keeps the blank before 1>
  // The capture went with the run, and nothing was left in the working folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace netzwach::win32
