#include "services/error_stop.h"

#include <string>

#include "services/error_report.h"
#include "services/message_table.h"

namespace netzwach {
namespace {

// Long enough that a key pressed together with the failing one does not answer the prompt.
constexpr uint32_t kPauseBeforePromptMs = 100;

// A stop with a message alone has no error number to hand on; an exit code has eight bits.
constexpr int kMessageOnlyExitCode = 255;

// So that a service manager, a script or the user can tell a failure from a normal end: 0
// after a break or a quiet end, else the number of the last report shown.
int exit_code_of(MessageNumber number) {
  if (number == 0 || number == message::kInterrupted) {
    return 0;
  }
  return number <= 0xFF ? number : kMessageOnlyExitCode;
}

}  // namespace

ErrorStop::ErrorStop(platform::Platform& platform, Screen& screen, StepCheck& step_check)
    : platform_(platform), screen_(screen), step_check_(step_check) {}

int ErrorStop::run_error(MessageNumber number) {
  stop_number_ = number;
  report(number);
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
  return exit_code_of(stop_number_);
}

int ErrorStop::close_prompt_and_end() {
  run_closing_step();
  if (stop_number_ != 0 && stop_number_ < message::kDosVersion && !screen_.output_redirected() &&
      !screen_.input_redirected()) {
    key_prompt();
  }
  put_back();
  return exit_code_of(stop_number_);
}

void ErrorStop::report(MessageNumber number) {
  const std::string bytes = error_report(number, step_check_.location());
  screen_.write_direct(bytes);
  // Under a service manager nobody may watch the screen while the stop waits for a key: the
  // line also goes to the log that standard error leads to.
  if (platform_.std_handles.error_redirected()) {
    const std::size_t first = bytes.find_first_not_of("\r\n");
    const std::size_t last = bytes.find_last_not_of("\r\n");
    if (first != std::string::npos) {
      platform_.std_handles.write_error_line(bytes.substr(first, last - first + 1));
    }
  }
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
      report(failed.message);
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
