#pragma once

#include <string>

namespace netzwach::win32 {

/// One Netzwach per directory: a named mutex in the global namespace, named after the
/// current directory's final path (links resolved, case folded), so that a second copy started
/// there, from any session, does not read the first one's temp file. It goes with the
/// process, so a power cut or a killed process leaves none behind; no child inherits it.
class InstanceMutex {
 public:
  enum class Outcome {
    Held,           ///< this process holds it
    HeldElsewhere,  ///< another process holds it
    NotPossible,    ///< the directory or the mutex cannot be had
  };

  /// Tries once, without waiting.
  InstanceMutex();
  ~InstanceMutex();
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  void* handle_ = nullptr;
  Outcome outcome_ = Outcome::NotPossible;
};

/// The mutex's name for a directory's final path: "Global\Netzwach-" and a hash of the path
/// in upper case, as a name may hold no further backslash and is limited in length.
std::wstring instance_mutex_name(const std::wstring& final_path);

}  // namespace netzwach::win32
