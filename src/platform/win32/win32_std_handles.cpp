#include "platform/win32/win32_std_handles.h"

#include <windows.h>

#include <string>

#include "platform/win32/cp437_wide.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/wide_console.h"
#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

HANDLE handle_of(Stream stream) {
  switch (stream) {
    case Stream::Input:
      return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Output:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Error:
      break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

}  // namespace

bool is_console(Stream stream) {
  DWORD mode = 0;
  return GetConsoleMode(handle_of(stream), &mode) != 0;
}

bool write_or_drop(Stream stream, std::string_view bytes) {
  return write_all(handle_of(stream), bytes);  // screen output cannot fail: the rest is dropped
}

bool write_message_or_drop(Stream stream, std::string_view utf8) {
  if (is_console(stream)) {
    return write_console_text(handle_of(stream), widen(utf8));
  }
  return write_or_drop(stream, utf8_to_cp437(utf8));
}

bool Win32StdHandles::output_redirected() {
  return !is_console(Stream::Output);
}

bool Win32StdHandles::input_redirected() {
  return !is_console(Stream::Input);
}

void Win32StdHandles::write_output(std::string_view bytes) {
  write_or_drop(Stream::Output, bytes);
}

bool Win32StdHandles::error_redirected() {
  return !is_console(Stream::Error);
}

void Win32StdHandles::write_error_line(std::string_view text) {
  // A file on Windows ends its lines with CR LF.
  if (is_console(Stream::Error)) {
    write_console_text(handle_of(Stream::Error), cp437_to_wide(text) + L"\n");
  } else {
    write_or_drop(Stream::Error, std::string(text) + "\r\n");
  }
}

}  // namespace netzwach::win32
