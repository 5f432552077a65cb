#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace netzwach::win32 {

/// One key event of the console as ReadConsoleInputW gives it, in plain numbers.
struct KeyEvent {
  bool down = true;
  uint16_t virtual_key = 0;
  wchar_t character = 0;
  uint32_t control_state = 0;  ///< the dwControlKeyState bits
};

/// What a key event means to the program: Ctrl+C and Ctrl+Break break, Pause, Ctrl+NumLock
/// and Ctrl+S hold, Ctrl+PrtSc and Ctrl+P echo, a shift key alone and a key's release are
/// nothing, any other key is Other. AltGr (which Windows reports as Ctrl with right Alt) makes
/// a character, not a Ctrl key.
std::optional<platform::Key> key_of(const KeyEvent& event);

}  // namespace netzwach::win32
