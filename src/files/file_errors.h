#pragma once

#include "files/channel_mode.h"
#include "platform/file_system.h"
#include "services/run_time_error.h"

namespace netzwach {

/// The run-time error for a platform failure, by the operation it met. The numbers are those
/// a DOS program got for the same failure, from the file services or from its critical-error
/// handler.

/// Opening an existing file (or one just created) in `mode`.
MessageNumber open_error(platform::FileError error, ChannelMode mode);
/// Creating a missing file.
MessageNumber create_error(platform::FileError error);
/// Reading, writing out, syncing, closing and the scan of an append open.
MessageNumber transfer_error(platform::FileError error);
/// Measuring the length.
MessageNumber length_error(platform::FileError error);

}  // namespace netzwach
