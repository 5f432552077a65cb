/*
 * Sends UTF-8 messages to standard output and standard error, with each descriptor's character set
 * and journal form settled once in the constructor and reused by later writes.
 */
#include "platform/posix/posix_message_streams.h"

#include <unistd.h>

namespace netzwach::posix {

PosixMessageStreams::PosixMessageStreams(std::string_view journal_stream)
    : output_(message_target(STDOUT_FILENO, journal_stream)),
      error_(message_target(STDERR_FILENO, journal_stream)) {}

bool PosixMessageStreams::write_output(std::string_view utf8) {
  return write_message_or_drop(output_, utf8);
}

bool PosixMessageStreams::write_error(std::string_view utf8) {
  return write_message_or_drop(error_, utf8);
}

}  // namespace netzwach::posix
