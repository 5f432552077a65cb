#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/output_streams.h"

namespace netzwach {

/// netzwach's main job takes nothing from its command line. `--help` (-h) and `--version` (-V)
/// in `arguments` (those after the program name) are answered on `messages`' output before any
/// file, terminal or clock is touched, so that asking for help records no start; every other
/// argument is ignored. Returns the exit code of such an answer, nothing when the program is to
/// run. `package_version` is the package's version; `more_help` ends the help with what the
/// platform adds and where its guide is.
std::optional<int> answer_request(const std::vector<std::string>& arguments,
                                  std::string_view package_version, std::string_view more_help,
                                  platform::OutputStreams& messages);

/// Where another Netzwach holds `lock`, says so on `messages`' error and returns the exit code:
/// a second copy in the same folder must change nothing. Nothing when this one may run, also
/// where no lock can be had at all: the program runs then as it always did.
std::optional<int> refuse_second_copy(const platform::FolderLock& lock,
                                      platform::OutputStreams& messages);

}  // namespace netzwach
