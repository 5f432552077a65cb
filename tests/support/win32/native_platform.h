#pragma once

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_path_style.h"

namespace netzwach::testing {

/// This machine's own file layer, way of writing paths and clock, for the tests that run the layers
/// on real files: the Windows side of tests/support's choice by platform.
using NativeFileSystem = win32::Win32FileSystem;
using NativePathStyle = win32::Win32PathStyle;
using NativeClock = win32::Win32Clock;

}  // namespace netzwach::testing
