#include "platform/win32/wide_console.h"

namespace netzwach::win32 {

bool write_console_text(HANDLE console, const std::wstring& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (WriteConsoleW(console, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                      nullptr) == 0 ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace netzwach::win32
