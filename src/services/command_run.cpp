#include "services/command_run.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

constexpr std::string_view kBundledInterpreter = "netzwach-cmd";

// The bundled interpreter, beside the program when it stands there, else where an
// installation keeps it.
std::string bundled_interpreter_path(platform::Platform& platform) {
  const std::string file = platform.paths.program_file(kBundledInterpreter);
  const std::string own = platform.system.own_directory();
  if (!own.empty()) {
    std::string path = platform.paths.join(own, file);
    const auto found = platform.files.look_up(path, true);
    if (found.ok() && found.value.kind == platform::NodeKind::File) {
      return path;
    }
  }
  return platform.paths.join(platform.system.helper_directory(), file);
}

// The bundled interpreter writes to the terminal only its standard output and its failures:
// a run that succeeded with that output sent away wrote nothing, and the display need not be
// asked where its cursor stands (a round trip that wakes the program once more a minute).
bool wrote_nothing(OutputTo output, bool bundled, platform::RunOutcome outcome) {
  return bundled && outcome == platform::RunOutcome::Succeeded && output == OutputTo::NullDevice;
}

// Only a block that could not be set at all, or a broken memory chain, stops the program; a
// smaller block than asked for is lived with.
void judge_memory(platform::MemoryOutcome outcome) {
  switch (outcome) {
    case platform::MemoryOutcome::Done:
    case platform::MemoryOutcome::Shrunk:
      return;
    case platform::MemoryOutcome::TooLittle:
      raise_error(error::kOutOfMemory);
    case platform::MemoryOutcome::ChainDestroyed:
      raise_error(message::kMemoryChain);
    case platform::MemoryOutcome::OtherFailure:
      raise_error(message::kFarHeap);
  }
  raise_error(message::kFarHeap);
}

}  // namespace

CommandRunner::CommandRunner(platform::Platform& platform, Screen& screen)
    : platform_(platform), screen_(screen) {}

void CommandRunner::run(const Text& line, OutputTo output) {
  if (line.length() > kMaxLineLength) {
    raise_error(error::kIllegalFunctionCall);
  }
  std::vector<std::string> arguments;
  if (!line.empty()) {
    arguments = {"/C", std::string(line.bytes())};
  }
  // The interpreter is found in, and handed, the environment the program was started with.
  const std::vector<std::string> environment = platform_.system.environment();
  // COMSPEC first, exactly as it is spelled and with its value untouched.
  std::optional<std::string> comspec = platform::environment_value(environment, "COMSPEC");
  const bool bundled = !comspec.has_value();
  const std::string path = bundled ? bundled_interpreter_path(platform_) : std::move(*comspec);

  judge_memory(platform_.system.release_memory());
  platform_.keyboard.suspend();
  screen_.hand_over_display();

  const platform::RunOutcome outcome = platform_.process.run(path, arguments, environment);

  // Put back whatever the outcome, so that an error stop finds keyboard and screen in place.
  platform_.keyboard.resume();
  screen_.take_back_display(!wrote_nothing(output, bundled, outcome));
  judge_memory(platform_.system.reclaim_memory());

  switch (outcome) {
    case platform::RunOutcome::Succeeded:
    case platform::RunOutcome::Ended:
      return;
    case platform::RunOutcome::NoMemory:
      raise_error(error::kOutOfMemory);
    case platform::RunOutcome::NotStarted:
      raise_error(error::kIllegalFunctionCall);
  }
  raise_error(error::kIllegalFunctionCall);
}

}  // namespace netzwach
