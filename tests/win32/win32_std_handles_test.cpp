#include "platform/win32/win32_std_handles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_message_streams.h"
#include "std_handle_to.h"
#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::read_file;
using netzwach::testing::TempDir;

TEST(Win32StdHandles, ARedirectedHandleGetsCodePage437WithWindowsLineEnds) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  {
    // As `2> fehler.txt` does.
    const testing::StdHandleTo redirected(STD_ERROR_HANDLE, testing::new_file(L"fehler.txt"));
    Win32StdHandles handles;
    EXPECT_TRUE(handles.error_redirected());
    handles.write_error_line(
        "Pr\x81"
        "fung");
    // A message written in UTF-8 becomes the same code page, not a second encoding; a sign the
    // page shows only as a control byte's glyph becomes '?', as the control byte would act.
    write_message_or_drop(Stream::Error, "l\u00E4uft \u2192 \u00DF\n");
  }
  EXPECT_EQ(read_file(dir.path() / "fehler.txt"),
            "Pr\x81"
            "fung\r\nl\x84"
            "uft ? \xE1\n");
}

// The interpreter's and netzwach's messages: to a file in code page 437, each on its handle.
TEST(Win32StdHandles, TheMessageStreamsWriteCodePage437WhereRedirected) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  {
    const testing::StdHandleTo output(STD_OUTPUT_HANDLE, testing::new_file(L"aus.txt"));
    const testing::StdHandleTo error(STD_ERROR_HANDLE, testing::new_file(L"fehler.txt"));
    Win32MessageStreams streams;
    EXPECT_TRUE(streams.write_output("kopiert \u00e4\r\n"));
    EXPECT_TRUE(streams.write_error("Ung\u00fcltig\r\n"));
  }
  EXPECT_EQ(read_file(dir.path() / "aus.txt"), "kopiert \x84\r\n");
  EXPECT_EQ(read_file(dir.path() / "fehler.txt"), "Ung\x81ltig\r\n");
}

TEST(Win32StdHandles, TheConsoleIsNoRedirection) {
  // The wrapper that runs the tests gives them a console as their standard input.
  Win32StdHandles handles;
  EXPECT_FALSE(handles.input_redirected());
}

}  // namespace
}  // namespace netzwach::win32
