#pragma once

#include "platform/platform.h"
#include "services/closing_step.h"
#include "services/run_time_error.h"
#include "services/screen.h"
#include "services/step_check.h"

namespace netzwach {

/// The program's one way of ending: the report, the closing step (starting over when a close
/// fails), the key prompt where it applies, the display and keyboard put back. The exit code
/// is 0 after a break or a quiet end, the number of the last report after an error below
/// 256, and 255 after a report with a message alone.
class ErrorStop {
 public:
  ErrorStop(platform::Platform& platform, Screen& screen, StepCheck& step_check);

  void set_closing_step(ClosingStep* closing) { closing_ = closing; }

  /// The run-time error stop for `number`; returns the exit code.
  int run_error(MessageNumber number);
  /// The break stop; returns the exit code.
  int run_break();
  /// The quiet end asked for from outside; returns the exit code.
  int run_finish();

 private:
  int close_prompt_and_end();
  /// Shows the report for `number`, and copies its line to standard error when that is not
  /// the terminal.
  void report(MessageNumber number);
  void run_closing_step();
  void key_prompt();
  void put_back();

  platform::Platform& platform_;
  Screen& screen_;
  StepCheck& step_check_;
  ClosingStep* closing_ = nullptr;
  MessageNumber stop_number_ = 0;
};

}  // namespace netzwach
