#include "platform/win32/program_start.h"

#include <windows.h>

namespace netzwach::win32 {

void prepare_process() {
  // Read first: the call replaces the whole mode.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  SetErrorMode(mode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace netzwach::win32
