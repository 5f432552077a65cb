#pragma once

#include "fake_clock.h"
#include "fake_devices.h"
#include "fake_video.h"
#include "native_platform.h"
#include "platform/platform.h"
#include "scripted_keyboard.h"

namespace netzwach::testing {

/// Every platform service as a fake, but the files and the paths, which are this machine's
/// (point the test at a temporary directory) unless a test hands in a file layer of its own.
struct FakePlatform {
  explicit FakePlatform(uint8_t columns = 80, uint8_t rows = 25)
      : video(columns, rows), services{clock,  video,   keyboard,   std_handles, printer,
                                       system, process, real_files, paths} {}
  explicit FakePlatform(platform::FileSystem& files, uint8_t columns = 80, uint8_t rows = 25)
      : video(columns, rows), services{clock,  video,   keyboard, std_handles, printer,
                                       system, process, files,    paths} {}

  FakeClock clock;
  FakeVideo video;
  ScriptedKeyboard keyboard;
  FakeStdHandles std_handles;
  FakePrinter printer;
  FakeSystem system;
  RecordingProcess process;
  NativeFileSystem real_files;
  NativePathStyle paths;
  platform::Platform services;
};

}  // namespace netzwach::testing
