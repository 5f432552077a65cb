#include "platform/win32/console/console_keyboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "console_test_support.h"
#include "platform/win32/console/console_crash_guard.h"
#include "platform/win32/console/ctrl_route.h"
#include "platform/win32/console/win32_platform.h"
#include "platform/win32/win32_clock.h"

namespace netzwach::win32 {
namespace {

using platform::Key;
using platform::Wake;
using testing::feed;
using testing::focus_record;
using testing::key_record;
using testing::mouse_record;
using testing::queued;
using testing::RecordingSink;

constexpr platform::Instant kMilliseconds = platform::kInstantsPerSecond / 1000;

class ConsoleKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(console_.input(), nullptr) << "no console: run the tests through scripts/wine-run";
    FlushConsoleInputBuffer(console_.input());
    ctrl_route::drain();
  }
  void TearDown() override { keyboard_.stop(); }

  ConsoleHandles console_;
  Win32Clock clock_;
  // A short clock check, so that a clock set back is noticed within the test.
  ConsoleKeyboard keyboard_{console_.input(), clock_, 300};
  RecordingSink sink_;
};

TEST_F(ConsoleKeyboardTest, TurnsTypedRecordsIntoKeys) {
  keyboard_.start(sink_);
  feed(console_.input(),
       {key_record(true, 'A', L'a'), key_record(false, 'A', L'a'),
        key_record(true, 'S', 0x13, LEFT_CTRL_PRESSED), key_record(true, VK_PAUSE, 0),
        key_record(true, 'P', 0x10), key_record(true, 'C', 0x03, RIGHT_CTRL_PRESSED)});
  keyboard_.collect();
  EXPECT_EQ(sink_.keys(),
            (std::vector<Key>{Key::Other, Key::Hold, Key::Hold, Key::Echo, Key::Break}));
}

TEST_F(ConsoleKeyboardTest, TakesTheConsoleOutOfProcessedInputAndGivesItBack) {
  DWORD before = 0;
  GetConsoleMode(console_.input(), &before);
  keyboard_.start(sink_);
  DWORD raw = 0;
  GetConsoleMode(console_.input(), &raw);
  EXPECT_EQ(raw & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0U);
  keyboard_.stop();
  DWORD after = 0;
  GetConsoleMode(console_.input(), &after);
  EXPECT_EQ(after, before);
}

TEST_F(ConsoleKeyboardTest, ACrashGivesTheConsoleModeBack) {
  // What the fault filter and the terminate handler do before the process ends.
  DWORD before = 0;
  GetConsoleMode(console_.input(), &before);
  keyboard_.start(sink_);
  console_crash_guard::restore_now();
  DWORD after = 0;
  GetConsoleMode(console_.input(), &after);
  EXPECT_EQ(after, before);
}

TEST_F(ConsoleKeyboardTest, AWaitEndsAtAKey) {
  keyboard_.start(sink_);
  feed(console_.input(), {key_record(true, 'X', L'x')});
  EXPECT_EQ(keyboard_.wait(clock_.now() + 30 * platform::kInstantsPerSecond), Wake::Key);
  EXPECT_EQ(sink_.keys(), std::vector<Key>{Key::Other});
}

TEST_F(ConsoleKeyboardTest, FocusMouseAndReleasesAreReadAndDropped) {
  // Left in the queue they would signal the input handle again at once, and the wait would
  // spin instead of sleeping to its deadline.
  keyboard_.start(sink_);
  feed(console_.input(), {focus_record(), mouse_record(), key_record(false, 'Q', L'q'),
                          key_record(true, VK_SHIFT, 0, SHIFT_PRESSED)});
  EXPECT_EQ(keyboard_.wait(clock_.now() + 200 * kMilliseconds), Wake::Deadline);
  EXPECT_EQ(queued(console_.input()), 0U);
  EXPECT_TRUE(sink_.keys().empty());
}

TEST_F(ConsoleKeyboardTest, TheTimerWakesAtTheDeadline) {
  keyboard_.start(sink_);
  const platform::Instant deadline = clock_.now() + 150 * kMilliseconds;
  EXPECT_EQ(keyboard_.wait(deadline), Wake::Deadline);
  EXPECT_GE(clock_.now(), deadline);
}

// A clock an hour fast, set right (back by the hour) once the wait has begun.
class ClockSetBack final : public platform::Clock {
 public:
  platform::Date date() override { return real_.date(); }
  platform::TimeOfDay time() override { return real_.time(); }
  platform::Instant now() override {
    const platform::Instant now = real_.now();
    return calls_++ == 0 ? now + kHour : now;
  }
  platform::LocalMoment local(platform::Instant at) override { return real_.local(at); }

 private:
  static constexpr platform::Instant kHour = 3600 * platform::kInstantsPerSecond;
  Win32Clock real_;
  int calls_ = 0;
};

TEST_F(ConsoleKeyboardTest, AClockSetBackDuringTheWaitEndsIt) {
  // The absolute timer would wait the hour out; the relative timeout ends the wait, and the
  // caller looks at the clock again.
  ClockSetBack clock;
  ConsoleKeyboard keyboard(console_.input(), clock);
  keyboard.start(sink_);
  // 100 ms ahead as the fast clock tells it: an hour and 100 ms ahead of the true time.
  const platform::Instant deadline =
      clock_.now() + 3600 * platform::kInstantsPerSecond + 100 * kMilliseconds;
  EXPECT_EQ(keyboard.wait(deadline), Wake::ClockSet);
  keyboard.stop();
}

TEST_F(ConsoleKeyboardTest, AFarDeadlineIsWaitedForBeyondTheCheck) {
  // The check ends a wait only to look at the clock: with the clock running on, a deadline
  // beyond it is still waited for (here a key ends the wait, fed once the check has passed).
  keyboard_.start(sink_);
  std::thread typist([&] {
    Sleep(700);
    feed(console_.input(), {key_record(true, 'K', L'k')});
  });
  EXPECT_EQ(keyboard_.wait(clock_.now() + 3600 * platform::kInstantsPerSecond), Wake::Key);
  typist.join();
}

TEST_F(ConsoleKeyboardTest, WaitForKeyGivesTheKeyOrBreak) {
  keyboard_.start(sink_);
  feed(console_.input(), {focus_record(), key_record(true, VK_F1, 0)});
  EXPECT_EQ(keyboard_.wait_for_key(), Key::Other);
  feed(console_.input(), {key_record(true, 'C', 0x03, LEFT_CTRL_PRESSED)});
  EXPECT_EQ(keyboard_.wait_for_key(), Key::Break);
}

TEST_F(ConsoleKeyboardTest, KeysTypedDuringACommandRunAreDropped) {
  keyboard_.start(sink_);
  keyboard_.suspend();
  DWORD during = 0;
  GetConsoleMode(console_.input(), &during);
  EXPECT_NE(during & ENABLE_PROCESSED_INPUT, 0U);  // the command gets the console as found
  // Every program on the console gets Ctrl+C; the program lets it pass.
  EXPECT_TRUE(ctrl_route::handle(ctrl_route::Event::CtrlC, 0));
  feed(console_.input(), {key_record(true, 'Y', L'y')});
  keyboard_.resume();
  keyboard_.collect();
  EXPECT_TRUE(sink_.keys().empty());
  EXPECT_FALSE(ctrl_route::drain().break_request);
}

TEST_F(ConsoleKeyboardTest, CtrlBreakFromTheHandlerBreaksAndWakesTheWait) {
  keyboard_.start(sink_);
  std::thread windows([] { ctrl_route::handle(ctrl_route::Event::Break, 0); });
  EXPECT_EQ(keyboard_.wait(std::nullopt), Wake::Signal);
  windows.join();
  EXPECT_EQ(sink_.keys(), std::vector<Key>{Key::Break});
}

TEST_F(ConsoleKeyboardTest, ACloseWaitsForTheQuietEnd) {
  // Windows ends the process when the handler returns: it must not return before the main
  // thread has reached its quiet end.
  keyboard_.start(sink_);
  std::atomic<bool> returned{false};
  std::thread windows([&] {
    ctrl_route::handle(ctrl_route::Event::Close, 60'000);
    returned.store(true);
  });
  EXPECT_EQ(keyboard_.wait(std::nullopt), Wake::Signal);
  EXPECT_EQ(sink_.keys(), std::vector<Key>{Key::Finish});
  EXPECT_FALSE(returned.load());
  ctrl_route::ended();
  windows.join();
  EXPECT_TRUE(returned.load());
}

TEST_F(ConsoleKeyboardTest, WithoutTheRouteWindowsKeepsItsDefaults) {
  // Before the start and after the stop the handler takes no event.
  EXPECT_FALSE(ctrl_route::handle(ctrl_route::Event::CtrlC, 0));
  keyboard_.start(sink_);
  keyboard_.stop();
  EXPECT_FALSE(ctrl_route::handle(ctrl_route::Event::Shutdown, 0));
  EXPECT_TRUE(sink_.keys().empty());
}

}  // namespace
}  // namespace netzwach::win32
