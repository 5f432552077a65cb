#pragma once

#include <string>

#include "platform/file_system.h"
#include "report/protocol_reader.h"

namespace netzwach::report {

/// Reads the file `name` (a pipe or a device such as standard input as well) as a stream of
/// chunks through a ProtocolReader into `sink`. Returns the German reason when the file cannot
/// be opened or read to its end, else an empty text; what was read before a failure counts.
std::string read_protocol_file(platform::FileSystem& files, const std::string& name,
                               ReaderSink& sink);

/// The German text of why a file cannot be read.
std::string read_failure_text(platform::FileError error);
/// The German text of why a file cannot be written.
std::string write_failure_text(platform::FileError error);

}  // namespace netzwach::report
