#include "services/error_stop.h"

#include <string>

#include "services/error_report.h"
#include "services/message_table.h"

namespace netzwach {
namespace {

// Long enough that a key pressed together with the failing one does not answer the prompt.
constexpr uint32_t kPauseBeforePromptMs = 100;

}  // namespace

ErrorStop::ErrorStop(platform::Platform& platform, Screen& screen, StepCheck& step_check)
    : platform_(platform), screen_(screen), step_check_(step_check) {}

int ErrorStop::run_error(MessageNumber number) {
  stop_number_ = number;
  screen_.write_direct(error_report(number, step_check_.location()));
  return close_prompt_and_end();
}

int ErrorStop::run_break() {
  platform_.keyboard.discard_typed_keys();
  stop_number_ = message::kInterrupted;
  screen_.write_direct(message_text(message::kInterrupted));
  return close_prompt_and_end();
}

int ErrorStop::run_finish() {
  run_closing_step();
  put_back();
  return 0;
}

int ErrorStop::close_prompt_and_end() {
  run_closing_step();
  if (stop_number_ != 0 && stop_number_ < message::kDosVersion && !screen_.output_redirected() &&
      !screen_.input_redirected()) {
    key_prompt();
  }
  put_back();
  return 0;
}

void ErrorStop::run_closing_step() {
  if (closing_ == nullptr) {
    return;
  }
  for (;;) {
    try {
      closing_->close_all();
      return;
    } catch (const RunTimeError& failed) {
      // The failing channel is released already; report it and close the rest.
      stop_number_ = failed.message;
      screen_.write_direct(error_report(failed.message, step_check_.location()));
    }
  }
}

void ErrorStop::key_prompt() {
  std::string prompt = "\r\n";
  prompt += message_text(message::kKeyPrompt);
  screen_.write_direct(prompt);
  platform_.system.pause(kPauseBeforePromptMs);
  // Only a key pressed after the pause counts: what came before it, a Ctrl+C included, goes.
  step_check_.drop_requests();
  platform_.keyboard.discard_typed_keys();
  if (platform_.keyboard.wait_for_key() == platform::Key::Finish) {
    return;  // ended from outside: quietly, as when the power goes
  }
  screen_.write_direct("\r\n");
}

void ErrorStop::put_back() {
  platform_.keyboard.stop();
  platform_.video.reset_window();
  platform_.video.flush();
}

}  // namespace netzwach
