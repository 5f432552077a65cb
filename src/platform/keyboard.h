#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace netzwach::platform {

/// What the keyboard or a signal delivered.
enum class Key : uint8_t {
  Break,   ///< Ctrl+Break (on a terminal: Ctrl+C, SIGINT)
  Hold,    ///< Ctrl+NumLock (on a terminal: Ctrl+S)
  Echo,    ///< Ctrl+PrtSc (on a terminal: Ctrl+P)
  Other,   ///< any other key
  Finish,  ///< a request from outside to end quietly (SIGTERM, SIGHUP)
};

/// Receives keys as they come. Called from signal handlers too: may only set flags.
class KeySink {
 public:
  virtual void on_key(Key key) noexcept = 0;

 protected:
  ~KeySink() = default;
};

/// Why a wait ended.
enum class Wake : uint8_t { Deadline, ClockSet, Key, Signal };

/// The keyboard and the wait for it.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Takes the keyboard over: keys and signals now go to `sink`.
  virtual void start(KeySink& sink) = 0;
  /// Hands the keyboard back as it was found; keys go to whoever reads the terminal.
  virtual void stop() = 0;
  /// For a command run: the terminal in the mode it was found in but without echo, and the
  /// program deaf to Ctrl+C and Ctrl+\ so that they reach the command alone.
  virtual void suspend() = 0;
  /// After a command run: the keyboard taken over again as by `start`; what was typed during
  /// the run is dropped.
  virtual void resume() = 0;
  /// Hands the keys typed so far to the sink, without waiting.
  virtual void collect() = 0;
  /// Blocks until the real-time clock reaches `deadline` (none: no deadline), the clock is
  /// set, a key arrives or a signal is caught. Keys read are handed to the sink first.
  virtual Wake wait(std::optional<Instant> deadline) = 0;
  /// Blocks until one key comes, or a signal: Break for Ctrl+C, Finish for a request to end.
  virtual Key wait_for_key() = 0;
  /// Drops the keys typed so far and the signals not yet taken, but a request to end.
  virtual void discard_typed_keys() = 0;
};

}  // namespace netzwach::platform
