#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/keyboard.h"

namespace netzwach::testing {

/// Thrown when the program waits and the script has nothing more: a test that would hang
/// ends instead.
struct ScriptEnded {};

/// A keyboard driven by a script. Each wait takes the next entry: the keys it delivers to
/// the sink (in order) and why the wait ends; an entry may also run an action first, such as
/// stepping a fake clock. The prompt's wait for a key takes an entry too.
class ScriptedKeyboard final : public platform::Keyboard {
 public:
  struct Entry {
    std::vector<platform::Key> keys;
    platform::Wake wake = platform::Wake::Key;
    std::function<void()> action;
  };

  void then(Entry entry) { script_.push_back(std::move(entry)); }
  void then_keys(std::vector<platform::Key> keys) {
    then({std::move(keys), platform::Wake::Key, {}});
  }
  /// Delivers `key` at once, as a key pressed while the program runs.
  void press(platform::Key key);
  /// Keeps `key` as typed ahead: the next `collect` delivers it.
  void type(platform::Key key) { typed_.push_back(key); }

  void start(platform::KeySink& sink) override;
  void stop() override;
  void suspend() override { ++suspends; }
  void resume() override { ++resumes; }
  void collect() override;
  platform::Wake wait(std::optional<platform::Instant> deadline) override;
  platform::Key wait_for_key() override;
  void discard_typed_keys() override { ++discards; }

  bool started() const { return sink_ != nullptr; }
  int starts = 0;
  int stops = 0;
  int suspends = 0;
  int resumes = 0;
  int collects = 0;
  int discards = 0;
  int waits = 0;
  int key_waits = 0;
  std::vector<std::optional<platform::Instant>> deadlines;

 private:
  Entry next();
  platform::KeySink* sink_ = nullptr;
  std::deque<Entry> script_;
  std::vector<platform::Key> typed_;
};

}  // namespace netzwach::testing
