#pragma once

namespace netzwach::posix {

/// An exclusive lock on the current directory itself, so that a second Netzwach started in
/// the same directory does not read the first one's temp file and record a restart that no
/// switch-on caused. The lock is held on a read-only descriptor of the directory: no file is
/// made for it, and it goes with the process, so a power cut or SIGKILL leaves none behind.
class DirectoryLock {
 public:
  enum class Outcome {
    Held,           ///< this process holds the lock
    HeldElsewhere,  ///< another process holds it
    NotPossible,    ///< the directory cannot be opened or its file system has no locks
  };

  /// Tries once, without waiting.
  DirectoryLock();
  /// Lets the lock go.
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  int descriptor_ = -1;
  Outcome outcome_ = Outcome::NotPossible;
};

}  // namespace netzwach::posix
