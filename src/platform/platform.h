#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/path_style.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/std_handles.h"
#include "platform/system.h"
#include "platform/video.h"

namespace netzwach::platform {

/// The services of the machine the program runs on, as the layers above use them.
struct Platform {
  Clock& clock;
  Video& video;
  Keyboard& keyboard;
  StdHandles& std_handles;
  Printer& printer;
  System& system;
  Process& process;
  FileSystem& files;
  const PathStyle& paths;
};

}  // namespace netzwach::platform
