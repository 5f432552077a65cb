#include "platform/posix/journal_stream.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdint>

namespace netzwach::posix {
namespace {

// One decimal number filling all of `text`.
bool parse_whole(std::string_view text, uintmax_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  return !text.empty() && failure == std::errc() && stop == end;
}

}  // namespace

bool is_journal_stream(int descriptor, std::string_view journal_stream) {
  const std::size_t colon = journal_stream.find(':');
  uintmax_t device = 0;
  uintmax_t inode = 0;
  if (colon == std::string_view::npos || !parse_whole(journal_stream.substr(0, colon), device) ||
      !parse_whole(journal_stream.substr(colon + 1), inode)) {
    return false;
  }
  struct stat status {};
  return fstat(descriptor, &status) == 0 && static_cast<uintmax_t>(status.st_dev) == device &&
         static_cast<uintmax_t>(status.st_ino) == inode;
}

}  // namespace netzwach::posix
