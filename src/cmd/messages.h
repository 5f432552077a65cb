#pragma once

#include <string>
#include <string_view>

#include "cmd/copy_file.h"
#include "cmd/dos_names.h"
#include "platform/file_system.h"

namespace netzwach::cmd {

/// The line that reports a successful copy.
inline constexpr std::string_view kOneFileCopied = "        1 Datei(en) kopiert";

/// Why a file operation failed, in German.
std::string_view reason_of(platform::FileError error);

/// "WHAT - NAME: REASON".
std::string message_with_reason(std::string_view what, std::string_view name,
                                platform::FileError error);

/// The message for a name of `resolved.fault` (not None), written as `name`.
std::string name_fault_message(const MatchedName& resolved, std::string_view name);

/// The message for a copy of `source` to `target` (both as written) that failed as `result`.
std::string copy_failure_message(const CopyResult& result, std::string_view source,
                                 std::string_view target);

}  // namespace netzwach::cmd
