#pragma once

namespace netzwach::platform {

/// One Netzwach per folder: held by the process while it lives, so that a second copy started
/// in the same folder does not read the first one's temp file and record a restart that no
/// switch-on caused. It goes with the process, so a power cut or a killed process leaves none
/// behind. Taken once, without waiting, when it is made.
class FolderLock {
 public:
  enum class Outcome {
    Held,           ///< this process holds it
    HeldElsewhere,  ///< another process holds it
    NotPossible,    ///< the folder or the lock cannot be had
  };

  virtual ~FolderLock() = default;
  virtual Outcome outcome() const = 0;
};

}  // namespace netzwach::platform
