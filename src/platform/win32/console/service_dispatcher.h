#pragma once

#include "platform/win32/event_log.h"

namespace netzwach::win32 {

/// netzwach.exe --dienst: the process as the service Netzwach, started by the service control
/// manager at boot, before anybody logs on. Before anything else the service enters the
/// records folder that the installer registered, as a service starts in the system folder and
/// the one-instance lock's name comes from the folder; a folder that is not registered or
/// missing stops it with an event-log entry and Windows' error as its exit code, and nothing
/// is written anywhere. Then `program` runs on the service's thread with the event log for
/// its messages; what it returns is the service's exit code. A stop, a shutdown or a
/// pre-shutdown ask it for its quiet end (see ServiceControl).
/// Returns the process's exit code: the program's, or 1 when no service control manager
/// started the process (a start from a console), which is then told so on standard error.
int run_service(int (*program)(MessageLog& log));

}  // namespace netzwach::win32
