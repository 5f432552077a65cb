/*
 * Maps one console key event to at most one program key through a chain of tests in which the
 * first match wins: PrtSc, the character, Pause and Break, then the Ctrl combinations. What is
 * left is Other, unless it is a shift or lock key. No state is kept between calls.
 */
#include "platform/win32/console/console_keys.h"

#include <windows.h>

namespace netzwach::win32 {
namespace {

using platform::Key;

bool control_only(uint32_t state) {
  const bool control = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  return control && !alt;
}

bool shift_key(uint16_t key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
      return true;
    default:
      return false;
  }
}

// Reached with Ctrl down and Alt up. Letters are compared as virtual keys, which are the capitals'
// codes whatever Shift or Caps Lock do.
std::optional<Key> control_key(uint16_t key) {
  switch (key) {
    case 'C':
    case VK_CANCEL:
      return Key::Break;
    case 'S':
    case VK_NUMLOCK:
      return Key::Hold;
    case 'P':
    case VK_SNAPSHOT:
      return Key::Echo;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> key_of(const KeyEvent& event) {
  // Windows reports PrtSc only as it is let go.
  if (event.virtual_key == VK_SNAPSHOT) {
    return !event.down && control_only(event.control_state) ? std::optional(Key::Echo)
                                                            : std::nullopt;
  }
  if (!event.down) {
    return std::nullopt;
  }
  switch (event.character) {
    case 0x03:
      return Key::Break;
    case 0x13:
      return Key::Hold;
    case 0x10:
      return Key::Echo;
    default:
      break;
  }
  if (event.virtual_key == VK_PAUSE) {
    return Key::Hold;
  }
  if (event.virtual_key == VK_CANCEL) {
    return Key::Break;
  }
  if (control_only(event.control_state)) {
    if (const auto key = control_key(event.virtual_key)) {
      return key;
    }
  }
  // This must follow the Ctrl test, as NumLock is in both lists: with Ctrl it is Hold, alone it is
  // nothing.
  if (shift_key(event.virtual_key)) {
    return std::nullopt;
  }
  return Key::Other;
}

}  // namespace netzwach::win32
