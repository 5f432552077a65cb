#pragma once

#include <termios.h>

#include <string_view>

namespace netzwach::posix {

/// The one place that puts the terminal back as it was found: its saved mode and the whole
/// screen scrolling. Every way out comes here: the normal end, a stop by SIGTSTP, SIGQUIT and
/// the crash signals, std::terminate. It is global because signal handlers reach it.
namespace terminal_restore {

/// Remembers the terminal `fd` and the mode it had when it was found.
void arm(int fd, const termios& saved);
/// The bytes that give the whole screen back to scrolling (they keep the cursor where it is);
/// at most 63 bytes are kept.
void set_reset_bytes(std::string_view bytes);
/// Puts the terminal back now. Async-signal-safe.
void restore();

}  // namespace terminal_restore
}  // namespace netzwach::posix
