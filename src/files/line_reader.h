#pragma once

#include "files/open_channel.h"
#include "services/text.h"

namespace netzwach {

/// Reads one line from `channel`: up to a CR (with the LF behind it) or the end of the file,
/// without its line end and without NUL bytes. Raises 62 when the channel is at the end of
/// its file before the first byte, 14 for a line longer than a text can hold, and the error
/// of a failing read.
Text read_line(OpenChannel& channel);

}  // namespace netzwach
