#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace netzwach::win32::testing {

/// Keeps the keys it is given, from any thread.
class RecordingSink final : public platform::KeySink {
 public:
  void on_key(platform::Key key) noexcept override {
    const std::lock_guard lock(mutex_);
    keys_.push_back(key);
  }
  std::vector<platform::Key> keys() {
    const std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  std::mutex mutex_;
  std::vector<platform::Key> keys_;
};

/// A key press as the console queues it.
inline INPUT_RECORD key_record(bool down, WORD virtual_key, wchar_t character, DWORD state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

inline INPUT_RECORD focus_record() {
  INPUT_RECORD record{};
  record.EventType = FOCUS_EVENT;
  record.Event.FocusEvent.bSetFocus = TRUE;
  return record;
}

inline INPUT_RECORD mouse_record() {
  INPUT_RECORD record{};
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent.dwMousePosition.X = 3;
  record.Event.MouseEvent.dwMousePosition.Y = 4;
  record.Event.MouseEvent.dwEventFlags = MOUSE_MOVED;
  return record;
}

/// Puts records into the console's input queue as if they were typed.
inline void feed(HANDLE input, const std::vector<INPUT_RECORD>& records) {
  DWORD written = 0;
  WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
}

inline DWORD queued(HANDLE input) {
  DWORD count = 0;
  GetNumberOfConsoleInputEvents(input, &count);
  return count;
}

}  // namespace netzwach::win32::testing
