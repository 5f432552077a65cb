#pragma once

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_path_style.h"

namespace netzwach::testing {

/// This machine's own file layer, way of writing paths and clock, for the tests that run the layers
/// on real files. The build picks the folder of this header by platform.
using NativeFileSystem = posix::PosixFileSystem;
using NativePathStyle = posix::PosixPathStyle;
using NativeClock = posix::PosixClock;

}  // namespace netzwach::testing
