#include "platform/win32/win32_message_streams.h"

#include "platform/win32/win32_std_handles.h"

namespace netzwach::win32 {

bool Win32MessageStreams::write_output(std::string_view utf8) {
  return write_message_or_drop(Stream::Output, utf8);
}

bool Win32MessageStreams::write_error(std::string_view utf8) {
  return write_message_or_drop(Stream::Error, utf8);
}

}  // namespace netzwach::win32
