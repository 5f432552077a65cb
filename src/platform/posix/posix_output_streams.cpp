#include "platform/posix/posix_output_streams.h"

#include <unistd.h>

#include "platform/posix/posix_std_handles.h"

namespace netzwach::posix {

bool PosixOutputStreams::write_output(std::string_view bytes) {
  return write_or_drop(STDOUT_FILENO, bytes);
}

bool PosixOutputStreams::write_error(std::string_view bytes) {
  return write_or_drop(STDERR_FILENO, bytes);
}

}  // namespace netzwach::posix
