#pragma once

#include "fake_clock.h"
#include "fake_devices.h"
#include "fake_video.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_system.h"
#include "scripted_keyboard.h"

namespace netzwach::testing {

/// Every platform service as a fake, but the files, which are real (point the test at a
/// temporary directory) unless a test hands in a file layer of its own.
struct FakePlatform {
  explicit FakePlatform(uint8_t columns = 80, uint8_t rows = 25)
      : video(columns, rows), services{clock,   video,  keyboard, std_handles,
                                       printer, system, process,  real_files} {}
  explicit FakePlatform(platform::FileSystem& files, uint8_t columns = 80, uint8_t rows = 25)
      : video(columns, rows), services{clock,   video,  keyboard, std_handles,
                                       printer, system, process,  files} {}

  FakeClock clock;
  FakeVideo video;
  ScriptedKeyboard keyboard;
  FakeStdHandles std_handles;
  FakePrinter printer;
  FakeSystem system;
  RecordingProcess process;
  posix::PosixFileSystem real_files;
  platform::Platform services;
};

}  // namespace netzwach::testing
