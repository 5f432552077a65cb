// What one change of the minute costs, piece by piece, on the real clock, file system and
// process start: the minute stamp, the temp file's rewrite through its channel, the heartbeat
// copy through the bundled interpreter, the two together, the interpreter's start alone, the
// start of a bare static program (the floor of any run) and the floppy copy of a 1 MB protocol.
// The runs count the children's CPU too (counter child_cpu_us), which is most of their cost.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/channel_service.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/posix_process.h"
#include "services/clock_text.h"
#include "temp_dir.h"

namespace netzwach {
namespace {

using testing::CurrentDirectory;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string kInterpreter = NETZWACH_BENCH_INTERPRETER;
const std::string kBareProgram = NETZWACH_BENCH_BARE_PROGRAM;
const std::string kStamp = "12-24-2026 07:58";
const std::vector<std::string> kHeartbeatCopy = {"/C", "copy NETZWACH.TMP NETZWACH.BCK >nul"};

double children_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Adds the CPU that the children took over the loop, per iteration, in microseconds.
class ChildrenCpu {
 public:
  explicit ChildrenCpu(benchmark::State& state) : state_(state), start_(children_cpu_seconds()) {}
  ~ChildrenCpu() {
    state_.counters["child_cpu_us"] = benchmark::Counter((children_cpu_seconds() - start_) * 1e6,
                                                         benchmark::Counter::kAvgIterations);
  }
  ChildrenCpu(const ChildrenCpu&) = delete;
  ChildrenCpu& operator=(const ChildrenCpu&) = delete;

 private:
  benchmark::State& state_;
  double start_;
};

void rewrite_temp_file(ChannelService& channels, const Text& stamp) {
  channels.open(Text("O"), 2, Text("NETZWACH.TMP"));
  channels.select_output(2);
  channels.write_line(stamp);
  channels.close({2});
}

void MinuteStamp(benchmark::State& state) {
  posix::PosixClock clock;
  for ([[maybe_unused]] auto _ : state) {
    Text stamp = minute_stamp(clock);
    benchmark::DoNotOptimize(stamp);
  }
  if (minute_stamp(clock).length() != kStamp.size()) {
    state.SkipWithError("the stamp is not 16 characters");
  }
}
BENCHMARK(MinuteStamp);

void TempFileRewrite(benchmark::State& state) {
  const TempDir directory;
  const CurrentDirectory inside(directory.path());
  posix::PosixFileSystem files;
  const posix::PosixPathStyle paths;
  ChannelService channels(files, paths, platform::DriveMap());
  const Text stamp(kStamp);
  for ([[maybe_unused]] auto _ : state) {
    rewrite_temp_file(channels, stamp);
  }
  if (read_file(directory / "NETZWACH.TMP") != kStamp + "\r\n") {
    state.SkipWithError("the temp file does not hold the stamp");
  }
}
BENCHMARK(TempFileRewrite)->UseRealTime();

// The file side of a change pass, in its order: the copy over the backup, then the rewrite.
void ChangePass(benchmark::State& state) {
  const TempDir directory;
  const CurrentDirectory inside(directory.path());
  posix::PosixFileSystem files;
  posix::PosixProcess process;
  const posix::PosixPathStyle paths;
  ChannelService channels(files, paths, platform::DriveMap());
  const Text stamp(kStamp);
  rewrite_temp_file(channels, stamp);
  bool ran = true;
  {
    const ChildrenCpu children(state);
    for ([[maybe_unused]] auto _ : state) {
      ran = process.run(kInterpreter, kHeartbeatCopy, {}) == platform::RunOutcome::Succeeded && ran;
      rewrite_temp_file(channels, stamp);
    }
  }
  if (!ran || read_file(directory / "NETZWACH.BCK") != kStamp + "\r\n") {
    state.SkipWithError("the heartbeat copy did not copy");
  }
}
BENCHMARK(ChangePass)->UseRealTime();

void HeartbeatCopy(benchmark::State& state) {
  const TempDir directory;
  write_file(directory / "NETZWACH.TMP", kStamp + "\r\n");
  const CurrentDirectory inside(directory.path());
  posix::PosixProcess process;
  bool ran = true;
  {
    const ChildrenCpu children(state);
    for ([[maybe_unused]] auto _ : state) {
      ran = process.run(kInterpreter, kHeartbeatCopy, {}) == platform::RunOutcome::Succeeded && ran;
    }
  }
  if (!ran || read_file(directory / "NETZWACH.BCK") != kStamp + "\r\n") {
    state.SkipWithError("the heartbeat copy did not copy");
  }
}
BENCHMARK(HeartbeatCopy)->UseRealTime();

// A run of `program` with `arguments` and nothing else to do.
void start_only(benchmark::State& state, const std::string& program,
                const std::vector<std::string>& arguments) {
  posix::PosixProcess process;
  bool ran = true;
  {
    const ChildrenCpu children(state);
    for ([[maybe_unused]] auto _ : state) {
      ran = process.run(program, arguments, {}) == platform::RunOutcome::Succeeded && ran;
    }
  }
  if (!ran) {
    state.SkipWithError("the program could not be started");
  }
}

void InterpreterStart(benchmark::State& state) {
  start_only(state, kInterpreter, {"/C", ""});
}
BENCHMARK(InterpreterStart)->UseRealTime();

void BareProgramStart(benchmark::State& state) {
  start_only(state, kBareProgram, {});
}
BENCHMARK(BareProgramStart)->UseRealTime();

void FloppyCopy(benchmark::State& state) {
  const TempDir directory;
  const std::string line = "Aus: 12-23-2026 17:42\r\n\r\nAn:  12-24-2026 07:58\r\n";
  std::string protocol;
  while (protocol.size() + line.size() <= std::size_t{1024} * 1024) {
    protocol += line;
  }
  write_file(directory / "NETZWACH.DAT", protocol);
  std::filesystem::create_directory(directory / "stick");
  const std::vector<std::string> environment = {"NETZWACH_DRIVE_A=" +
                                                (directory / "stick").string()};
  const CurrentDirectory inside(directory.path());
  posix::PosixProcess process;
  bool ran = true;
  {
    const ChildrenCpu children(state);
    for ([[maybe_unused]] auto _ : state) {
      ran = process.run(kInterpreter, {"/C", "copy NETZWACH.DAT a:\\NETZWACH.DAT >nul"},
                        environment) == platform::RunOutcome::Succeeded &&
            ran;
    }
  }
  if (!ran || read_file(directory / "stick" / "NETZWACH.DAT") != protocol) {
    state.SkipWithError("the floppy copy did not copy");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(protocol.size()));
}
BENCHMARK(FloppyCopy)->UseRealTime();

}  // namespace
}  // namespace netzwach
