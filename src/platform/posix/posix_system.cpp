#include "platform/posix/posix_system.h"

#include <time.h>
#include <unistd.h>

#include <string_view>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {

PosixSystem::PosixSystem(std::vector<std::string> environment)
    : environment_(std::move(environment)) {}

uint16_t PosixSystem::dos_version() {
  constexpr uint16_t kRecentDos = 0x0716;  // 7.22, as good as any for the version checks
  return kRecentDos;
}

std::string PosixSystem::own_directory() {
  // The executable itself, never argv[0] or PATH, which the caller controls.
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) {
    return {};
  }
  path.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash == 0 ? 1 : slash);
}

std::string PosixSystem::helper_directory() {
  // Relative to the program's own directory (NETZWACH_LIBEXEC_DIR is "../libexec/netzwach"
  // for the usual layout), so that any prefix and a staged install find it as the build
  // tree does.
  std::string directory = own_directory();
  std::string_view relative = NETZWACH_LIBEXEC_DIR;
  while (relative.substr(0, 3) == "../") {
    relative.remove_prefix(3);
    const std::size_t slash = directory.rfind('/');
    directory.resize(slash == std::string::npos ? 0 : slash);
  }
  return directory + "/" + std::string(relative);
}

void PosixSystem::pause(uint32_t milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000};
  // What is left of the pause is written back into `left`, so a retry sleeps only that.
  retry_on_eintr([&] { return nanosleep(&left, &left); });
}

}  // namespace netzwach::posix
