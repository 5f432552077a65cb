#include "platform/win32/system_time.h"

namespace netzwach::win32 {
namespace {

using platform::Instant;

constexpr uint64_t kTicksPerInstant = 10;  // FILETIME counts 100 ns
// 1601-01-01 to 1970-01-01 in FILETIME ticks.
constexpr uint64_t kUnixEpochTicks = 116'444'736'000'000'000ULL;

FILETIME file_time_of(uint64_t ticks) {
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFF'FFFFU);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32U);
  return time;
}

}  // namespace

uint64_t ticks_of(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32U) | time.dwLowDateTime;
}

Instant instant_from_file_time(uint64_t ticks) {
  return (static_cast<Instant>(ticks) - static_cast<Instant>(kUnixEpochTicks)) /
         static_cast<Instant>(kTicksPerInstant);
}

uint64_t file_time_from_instant(Instant at) {
  return static_cast<uint64_t>(at * static_cast<Instant>(kTicksPerInstant) +
                               static_cast<Instant>(kUnixEpochTicks));
}

SYSTEMTIME system_time_from_instant(Instant at) {
  const FILETIME file = file_time_of(file_time_from_instant(at));
  SYSTEMTIME time{};
  FileTimeToSystemTime(&file, &time);
  return time;
}

Instant instant_from_system_time(const SYSTEMTIME& time) {
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return instant_from_file_time(ticks_of(file));
}

}  // namespace netzwach::win32
