#pragma once

#include <string>

#include "platform/folder_lock.h"

namespace netzwach::win32 {

/// The folder lock on Windows: a named mutex in the global namespace, named after the current
/// directory's final path (links resolved, case folded), so that a copy started there from any
/// session finds it; no child inherits it.
class InstanceMutex final : public platform::FolderLock {
 public:
  /// Tries once, without waiting.
  InstanceMutex();
  ~InstanceMutex() override;
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  Outcome outcome() const override { return outcome_; }

 private:
  void* handle_ = nullptr;
  Outcome outcome_ = Outcome::NotPossible;
};

/// The mutex's name for a directory's final path: "Global\Netzwach-" and a hash of the path
/// in upper case, as a name may hold no further backslash and is limited in length.
std::wstring instance_mutex_name(const std::wstring& final_path);

}  // namespace netzwach::win32
