/*
 * Replaces the standard handles, printer, system and process starter with fakes that answer from
 * public fields and record what they are asked to do. A test sets the answers before it runs the
 * code and reads the records afterwards. The answers are looked up at each call, so changing a
 * field midway takes effect on the next one.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/process.h"
#include "platform/std_handles.h"
#include "platform/system.h"

namespace netzwach::testing {

class FakeStdHandles final : public platform::StdHandles {
 public:
  bool output_redirected() override { return output_is_redirected; }
  bool input_redirected() override { return input_is_redirected; }
  // The bytes of separate calls run together in `output`; `writes` tells one long write from
  // several short ones.
  void write_output(std::string_view bytes) override {
    output.append(bytes);
    ++writes;
  }
  bool error_redirected() override { return error_is_redirected; }
  void write_error_line(std::string_view text) override { error_lines.emplace_back(text); }

  bool output_is_redirected = false;
  bool input_is_redirected = false;
  bool error_is_redirected = false;
  std::string output;
  int writes = 0;
  std::vector<std::string> error_lines;
};

class FakePrinter final : public platform::Printer {
 public:
  bool open() override {
    // Failed attempts count as well, so a test can see retries.
    ++opens;
    return can_open;
  }
  bool write(std::string_view bytes) override {
    // A refused write leaves `printed` as it was, with no partial output.
    if (!can_write) {
      return false;
    }
    printed.append(bytes);
    return true;
  }

  bool can_open = true;
  bool can_write = true;
  int opens = 0;
  std::string printed;
};

// The defaults describe a machine that passes the startup checks, so a test changes just the
// answer it is about. Releases and reclaims are counted whatever outcome they report.
class FakeSystem final : public platform::System {
 public:
  uint16_t dos_version() override { return version; }
  bool stack_fits() override { return stack_ok; }
  bool floating_point_ready() override { return floating_point_ok; }
  bool memory_sufficient() override { return memory_ok; }
  platform::MemoryOutcome release_memory() override {
    ++releases;
    return release_outcome;
  }
  platform::MemoryOutcome reclaim_memory() override {
    ++reclaims;
    return reclaim_outcome;
  }
  std::vector<std::string> environment() override { return entries; }
  std::string own_directory() override { return directory; }
  std::string helper_directory() override { return helpers; }
  // Returns at once and notes the length, so tests of waiting code take no real time.
  void pause(uint32_t milliseconds) override { pauses.push_back(milliseconds); }

  uint16_t version = 0x0700;
  bool stack_ok = true;
  bool floating_point_ok = true;
  bool memory_ok = true;
  platform::MemoryOutcome release_outcome = platform::MemoryOutcome::Done;
  platform::MemoryOutcome reclaim_outcome = platform::MemoryOutcome::Done;
  int releases = 0;
  int reclaims = 0;
  std::vector<std::string> entries;
  std::string directory = "/opt/netzwach";
  std::string helpers = "/opt/netzwach/libexec";
  std::vector<uint32_t> pauses;
};

/// Records every run; `on_run` may act as the started program would (copy a file, say).
class RecordingProcess final : public platform::Process {
 public:
  struct Run {
    std::string path;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  };

  platform::RunOutcome run(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) override {
    runs.push_back({path, arguments, environment});
    // An empty std::function would throw when called, so the hook is optional. It gets a reference
    // into `runs`, which may dangle once a further run is recorded.
    if (on_run) {
      on_run(runs.back());
    }
    // Read after the hook, which may therefore still choose the outcome of its own run.
    return outcome;
  }

  platform::RunOutcome outcome = platform::RunOutcome::Ended;
  std::function<void(const Run&)> on_run;
  std::vector<Run> runs;
};

}  // namespace netzwach::testing
