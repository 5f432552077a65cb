#include "scripted_keyboard.h"

namespace netzwach::testing {

void ScriptedKeyboard::press(platform::Key key) {
  if (sink_ != nullptr) {
    sink_->on_key(key);
  }
}

void ScriptedKeyboard::collect() {
  ++collects;
  const std::vector<platform::Key> keys = std::move(typed_);
  typed_.clear();
  for (const platform::Key key : keys) {
    press(key);
  }
}

void ScriptedKeyboard::start(platform::KeySink& sink) {
  sink_ = &sink;
  ++starts;
}

void ScriptedKeyboard::stop() {
  sink_ = nullptr;
  ++stops;
}

ScriptedKeyboard::Entry ScriptedKeyboard::next() {
  if (script_.empty()) {
    throw ScriptEnded{};
  }
  Entry entry = std::move(script_.front());
  script_.pop_front();
  if (entry.action) {
    entry.action();
  }
  for (const platform::Key key : entry.keys) {
    press(key);
  }
  return entry;
}

platform::Wake ScriptedKeyboard::wait(std::optional<platform::Instant> deadline) {
  ++waits;
  deadlines.push_back(deadline);
  return next().wake;
}

platform::Key ScriptedKeyboard::wait_for_key() {
  ++key_waits;
  const Entry entry = next();
  return entry.keys.empty() ? platform::Key::Other : entry.keys.back();
}

}  // namespace netzwach::testing
