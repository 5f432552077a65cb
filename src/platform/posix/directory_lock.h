#pragma once

#include "platform/folder_lock.h"

namespace netzwach::posix {

/// The folder lock on POSIX: an exclusive lock on the current directory itself, held on a
/// read-only descriptor of the directory, so that no file is made for it. NotPossible when the
/// directory cannot be opened or its file system has no locks.
class DirectoryLock final : public platform::FolderLock {
 public:
  /// Tries once, without waiting.
  DirectoryLock();
  /// Lets the lock go.
  ~DirectoryLock() override;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  Outcome outcome() const override { return outcome_; }

 private:
  int descriptor_ = -1;
  Outcome outcome_ = Outcome::NotPossible;
};

}  // namespace netzwach::posix
