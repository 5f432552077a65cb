#pragma once

#include <cstdint>

namespace netzwach {

/// A message number of the run-time error stop: a bare error number 1 to 255, or a number of
/// the groups 0x80 and up.
using MessageNumber = uint16_t;

/// Thrown by a failing service; the error stop in `main` catches it. Nothing else does.
struct RunTimeError {
  MessageNumber message;
};

/// Raises the run-time error `message`; never returns.
[[noreturn]] inline void raise_error(MessageNumber message) {
  throw RunTimeError{message};
}

/// The numbered run-time errors the services raise.
namespace error {
inline constexpr MessageNumber kIllegalFunctionCall = 5;
inline constexpr MessageNumber kOutOfMemory = 7;
inline constexpr MessageNumber kOutOfStringSpace = 14;
inline constexpr MessageNumber kDeviceTimeout = 24;
inline constexpr MessageNumber kDeviceFault = 25;
inline constexpr MessageNumber kOutOfPaper = 27;
inline constexpr MessageNumber kBadFileNameOrNumber = 52;
inline constexpr MessageNumber kFileNotFound = 53;
inline constexpr MessageNumber kBadFileMode = 54;
inline constexpr MessageNumber kFileAlreadyOpen = 55;
inline constexpr MessageNumber kDeviceIo = 57;
inline constexpr MessageNumber kDiskFull = 61;
inline constexpr MessageNumber kInputPastEnd = 62;
inline constexpr MessageNumber kBadRecordNumber = 63;
inline constexpr MessageNumber kBadFileName = 64;
inline constexpr MessageNumber kTooManyFiles = 67;
inline constexpr MessageNumber kDeviceUnavailable = 68;
inline constexpr MessageNumber kPermissionDenied = 70;
inline constexpr MessageNumber kDiskNotReady = 71;
inline constexpr MessageNumber kMediaError = 72;
inline constexpr MessageNumber kPathFileAccess = 75;
inline constexpr MessageNumber kPathNotFound = 76;
}  // namespace error

/// Message numbers of the other groups.
namespace message {
inline constexpr MessageNumber kKeyPrompt = 0x8007;
inline constexpr MessageNumber kIn = 0x8008;
inline constexpr MessageNumber kLine = 0x800A;
inline constexpr MessageNumber kModule = 0x800B;
inline constexpr MessageNumber kAtAddress = 0x800C;
inline constexpr MessageNumber kInterrupted = 0x800D;
inline constexpr MessageNumber kOutsideStack = 0x9007;
inline constexpr MessageNumber kNoLineNumber = 0x9400;
inline constexpr MessageNumber kDosVersion = 0x9800;
inline constexpr MessageNumber kStartupMemory = 0x9802;
inline constexpr MessageNumber kMemoryChain = 0x9803;
inline constexpr MessageNumber kFarHeap = 0x9804;
inline constexpr MessageNumber kStackOverflow = 0x9A00;
inline constexpr MessageNumber kNoFloatingPoint = 0x9A02;
inline constexpr MessageNumber kLowLevelLeadIn = 0x9AFF;
inline constexpr MessageNumber kNoEntry = 0x10FF;
}  // namespace message

}  // namespace netzwach
