#pragma once

namespace netzwach::win32 {

/// What every program of the package does first on Windows: a drive without a medium (an
/// empty drive A:) reports an error instead of asking the user with a dialog, for this
/// process and every program it starts.
void prepare_process();

}  // namespace netzwach::win32
