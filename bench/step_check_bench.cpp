// The step check runs before every step, several times on every pass of the heartbeat loop;
// with nothing pending it should cost next to nothing.
#include <benchmark/benchmark.h>

#include "fake_devices.h"
#include "fake_video.h"
#include "scripted_keyboard.h"
#include "services/step_check.h"

namespace netzwach {
namespace {

void StepCheckWithNothingPending(benchmark::State& state) {
  testing::FakeVideo video;
  testing::ScriptedKeyboard keyboard;
  testing::FakeStdHandles std_handles;
  testing::FakePrinter printer;
  Screen screen(video, std_handles, printer);
  KeyboardWatch watch;
  StepCheck check(keyboard, screen, watch);
  check.check(0);  // the first check installs the keyboard watch
  Site site = 0;
  for ([[maybe_unused]] auto _ : state) {
    check.check(site);
    ++site;
    benchmark::DoNotOptimize(site);
  }
  if (check.held() || keyboard.starts != 1) {
    state.SkipWithError("the check did more than look at the requests");
  }
}
BENCHMARK(StepCheckWithNothingPending);

}  // namespace
}  // namespace netzwach
