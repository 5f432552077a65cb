/*
 * Copies the process's environment into strings of its own, giving an empty list when environ is
 * null.
 */
#include "platform/posix/process_environment.h"

#include <unistd.h>

namespace netzwach::posix {

std::vector<std::string> process_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

}  // namespace netzwach::posix
