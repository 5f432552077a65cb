#include "platform/posix/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {

DirectoryLock::DirectoryLock() {
  // Close-on-exec, so that no interpreter run holds the lock on after the program ends.
  descriptor_ = retry_on_eintr([] { return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (descriptor_ < 0) {
    return;
  }
  if (retry_on_eintr([this] { return flock(descriptor_, LOCK_EX | LOCK_NB); }) == 0) {
    outcome_ = Outcome::Held;
    return;
  }
  outcome_ = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::NotPossible;
  close(descriptor_);
  descriptor_ = -1;
}

DirectoryLock::~DirectoryLock() {
  if (descriptor_ >= 0) {
    close(descriptor_);
  }
}

}  // namespace netzwach::posix
