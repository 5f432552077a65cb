#include "platform/win32/win32_output_streams.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "case_name.h"
#include "std_handle_to.h"
#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::read_file;
using netzwach::testing::TempDir;

// The console's output code page for the length of a test.
class ConsoleCodePage {
 public:
  explicit ConsoleCodePage(UINT page) : previous_(GetConsoleOutputCP()) {
    SetConsoleOutputCP(page);
  }
  ~ConsoleCodePage() { SetConsoleOutputCP(previous_); }
  ConsoleCodePage(const ConsoleCodePage&) = delete;
  ConsoleCodePage& operator=(const ConsoleCodePage&) = delete;

 private:
  UINT previous_;
};

HANDLE console_output() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// The characters on the screen from `from` on, `count` of them.
std::wstring screen_text(HANDLE console, COORD from, DWORD count) {
  std::wstring text(count, L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, text.data(), count, from, &read);
  text.resize(read);
  return text;
}

struct ConsoleCase {
  const char* what;
  UINT code_page;
  std::vector<std::string> pieces;  // the writes, one after the other
  std::wstring shown;
};

class Win32OutputToTheConsole : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(Win32OutputToTheConsole, ShowsTheCharactersOfItsCodePage) {
  const testing::StdHandleTo console(STD_OUTPUT_HANDLE, console_output());
  ASSERT_NE(console.handle(), INVALID_HANDLE_VALUE);
  const ConsoleCodePage page(GetParam().code_page);
  // A fresh line, so that the text stands at the start of one.
  Win32OutputStreams streams;
  ASSERT_TRUE(streams.write_output("\n"));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_NE(GetConsoleScreenBufferInfo(console.handle(), &info), 0);
  for (const std::string& piece : GetParam().pieces) {
    EXPECT_TRUE(streams.write_output(piece));
  }
  const auto length = static_cast<DWORD>(GetParam().shown.size());
  EXPECT_EQ(screen_text(console.handle(), info.dwCursorPosition, length), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, Win32OutputToTheConsole,
    ::testing::Values(ConsoleCase{"Oem437",
                                  437,
                                  {"Gr\x94\xE1"
                                   "e"},
                                  L"Gr\u00F6\u00DFe"},
                      ConsoleCase{"Ansi1252", 1252, {"5 \x80"}, L"5 \u20AC"},
                      // A character split between two writes is shown once, whole.
                      ConsoleCase{"Utf8SplitBetweenWrites",
                                  65001,
                                  {"Gr\xC3",
                                   "\xB6\xC3\x9F"
                                   "e \xE2\x82",
                                   "\xAC"},
                                  L"Gr\u00F6\u00DFe \u20AC"}),
    ::netzwach::testing::NameByWhat());

TEST(Win32OutputStreams, AFileGetsTheBytesAsTheyAre) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  {
    const testing::StdHandleTo file(STD_OUTPUT_HANDLE, testing::new_file(L"bericht.txt"));
    Win32OutputStreams streams;
    EXPECT_TRUE(streams.write_output("Gr\xC3"));
    EXPECT_TRUE(
        streams.write_output("\xB6\xC3\x9F"
                             "e\n"));
  }
  EXPECT_EQ(read_file(dir.path() / "bericht.txt"),
            "Gr\xC3\xB6\xC3\x9F"
            "e\n");
}

TEST(Win32OutputStreams, AClosedHandleIsAFailedWrite) {
  const HANDLE previous = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
  Win32OutputStreams streams;
  const bool written = streams.write_output("Summe\n");
  SetStdHandle(STD_OUTPUT_HANDLE, previous);
  EXPECT_FALSE(written);
}

struct CompleteCase {
  const char* what;
  std::string_view bytes;
  std::size_t complete;
};

class CompleteUtf8Length : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteUtf8Length, EndsBeforeAnUnfinishedCharacter) {
  EXPECT_EQ(complete_utf8_length(GetParam().bytes), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Ends, CompleteUtf8Length,
                         ::testing::Values(CompleteCase{"Plain", "abc", 3},
                                           CompleteCase{"Empty", "", 0},
                                           CompleteCase{"WholeTwoBytes", "a\xC3\xB6", 3},
                                           CompleteCase{"LeadOfTwo", "a\xC3", 1},
                                           CompleteCase{"TwoOfThree", "a\xE2\x82", 1},
                                           CompleteCase{"WholeThreeBytes", "a\xE2\x82\xAC", 4},
                                           CompleteCase{"ThreeOfFour", "\xF0\x9F\x98", 0},
                                           CompleteCase{"WholeFourBytes", "\xF0\x9F\x98\x80", 4}),
                         ::netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach::win32
