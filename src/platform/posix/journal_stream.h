#pragma once

#include <string_view>

namespace netzwach::posix {

/// True when `descriptor` is the stream to the systemd journal that `journal_stream` names.
/// systemd sets JOURNAL_STREAM to "DEVICE:INODE" (decimal) of the descriptor it connects to
/// the journal; a file or pipe that a child of such a service was given never matches, though
/// the variable is inherited.
bool is_journal_stream(int descriptor, std::string_view journal_stream);

}  // namespace netzwach::posix
