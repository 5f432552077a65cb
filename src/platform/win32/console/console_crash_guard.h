#pragma once

namespace netzwach::win32 {

/// Puts the console's input mode back when the program dies of a fault (an unhandled
/// exception of Windows) or through std::terminate, so that the console is not left without
/// line input and echo for the program that started Netzwach.
namespace console_crash_guard {

/// Arms the guard for the console input `input`, whose mode to give back is `saved_mode`.
void arm(void* input, unsigned long saved_mode);
/// Disarms it: the mode has been given back the ordinary way.
void disarm();
/// What the guard does on a crash; exposed for the tests.
void restore_now();

}  // namespace console_crash_guard
}  // namespace netzwach::win32
