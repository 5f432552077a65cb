#pragma once

namespace netzwach {

/// What the error stop runs before it ends the program: the file channels hand it their
/// close-all at start-up.
class ClosingStep {
 public:
  /// Closes every open channel so that its bytes reach its file; raises when a close fails.
  virtual void close_all() = 0;
  /// Whether any channel is open.
  virtual bool any_open() const = 0;

 protected:
  ~ClosingStep() = default;
};

}  // namespace netzwach
