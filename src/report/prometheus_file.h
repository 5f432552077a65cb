#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::report {

/// The name beside `target` that its new content is written under first: hidden, and not
/// ending in ".prom", so the node exporter's collector never reads it half written.
std::string temporary_name_for(const platform::PathStyle& paths, const std::string& target);

/// Puts `bytes` in place as `target` in one step, so that a reader finds the old file or the
/// new one, whole: written to the temporary name, synced, renamed over `target`, and the
/// folder synced, so that a power cut after the return leaves the new one. A temporary
/// left by a run that was killed is replaced; on a failure the temporary is removed again and
/// `target` is untouched. Returns the error of the step that failed.
platform::FileError replace_file(platform::FileSystem& files, const platform::PathStyle& paths,
                                 const std::string& target, std::string_view bytes);

}  // namespace netzwach::report
