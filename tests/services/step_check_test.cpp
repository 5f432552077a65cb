/*
 * Tests in two layers how keys stop, hold or end a running program. The table feeds single keys to
 * a KeyboardWatch and reads the request flags they leave. The StepCheck tests then press keys on a
 * scripted keyboard and see what the next check() does with those requests: throw, wait in a hold,
 * or switch the printer echo. Most begin with one check() because that call starts the keyboard.
 */
#include "services/step_check.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace netzwach {
namespace {

using platform::Key;
using platform::Wake;
using testing::FakePlatform;
using testing::ScriptEnded;

struct KeyCase {
  bool held;
  Key key;
  bool hold_toggle;
  bool break_request;
  bool echo_toggle;
};

class KeyboardWatchTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardWatchTable, SetsTheRequestsOfTheKey) {
  const KeyCase& c = GetParam();
  KeyboardWatch watch;
  // The same key can mean something else during a hold, so each key in the table is tried in both
  // states.
  watch.requests().held = c.held ? 1 : 0;
  watch.on_key(c.key);
  KeyRequests& requests = watch.requests();
  EXPECT_EQ(requests.hold_toggle != 0, c.hold_toggle);
  EXPECT_EQ(requests.break_request != 0, c.break_request);
  EXPECT_EQ(requests.echo_toggle != 0, c.echo_toggle);
  // pending sums up the other three flags: it must be set when one of them is, and stay clear for
  // a key that asks for nothing, such as Hold while already held.
  EXPECT_EQ(requests.pending != 0, c.hold_toggle || c.break_request || c.echo_toggle);
}

// The key's enum value is the index into kKeys, so the words must stay in the order of Key. {true,
// Key::Hold} becomes "HeldHold".
constexpr auto kKeyboardWatchTableNames = [](const auto& param_info) {
  constexpr const char* kKeys[] = {"Break", "Hold", "Echo", "Other", "Finish"};
  return std::string(param_info.param.held ? "Held" : "Running") +
         kKeys[static_cast<int>(param_info.param.key)];
};

INSTANTIATE_TEST_SUITE_P(Table, KeyboardWatchTable,
                         ::testing::Values(KeyCase{false, Key::Echo, false, false, true},
                                           KeyCase{true, Key::Echo, false, false, true},
                                           KeyCase{false, Key::Hold, true, false, false},
                                           KeyCase{true, Key::Hold, false, false, false},
                                           KeyCase{false, Key::Break, false, true, false},
                                           KeyCase{true, Key::Break, true, false, false},
                                           KeyCase{false, Key::Other, false, false, false},
                                           KeyCase{true, Key::Other, true, false, false}),
                         kKeyboardWatchTableNames);

// Stands in for the channels that delay an end request; a test flips `open` directly.
class OpenChannels final : public ClosingStep {
 public:
  void close_all() override { open = false; }
  bool any_open() const override { return open; }
  bool open = false;
};

// The members are built in the order they are declared: check_ takes the keyboard, screen_ and
// watch_, so these must stand before it. The closing step is handed over in the constructor body,
// when channels_ exists too.
class StepCheckTest : public ::testing::Test {
 protected:
  StepCheckTest()
      : screen_(platform_.video, platform_.std_handles, platform_.printer),
        check_(platform_.keyboard, screen_, watch_) {
    check_.set_closing_step(&channels_);
  }

  FakePlatform platform_;
  Screen screen_;
  KeyboardWatch watch_;
  StepCheck check_;
  OpenChannels channels_;
};

TEST_F(StepCheckTest, TheFirstCheckInstallsTheKeyboardWatchAndRemembersTheSite) {
  EXPECT_FALSE(platform_.keyboard.started());
  check_.check(0x0042);
  EXPECT_TRUE(platform_.keyboard.started());
  // A second check must not start the keyboard again, but it does replace the remembered site with
  // its own.
  check_.check(0x0043);
  EXPECT_EQ(platform_.keyboard.starts, 1);
  EXPECT_EQ(check_.location(), (CodeLocation{kModuleSegment, 0x0043}));
}

TEST_F(StepCheckTest, ABreakStopsAtTheNextCheck) {
  check_.check(1);
  platform_.keyboard.press(Key::Break);
  EXPECT_THROW(check_.check(2), BreakTaken);
  EXPECT_NO_THROW(check_.check(3));  // taken once
}

// The keyboard is asked at every step, not only when the program sleeps: a Ctrl+S typed while
// it was busy holds it before the next step.
TEST_F(StepCheckTest, KeysTypedWhileBusyAreTakenAtTheNextStep) {
  check_.check(1);
  platform_.keyboard.type(Key::Hold);
  // Scripts the one wake that ends the hold; without it the check would run out of script and
  // throw ScriptEnded.
  platform_.keyboard.then({{Key::Other}, Wake::Key, {}});
  check_.check(2);
  EXPECT_EQ(platform_.keyboard.waits, 1) << "held at the step after the key";
  EXPECT_FALSE(check_.held());
}

TEST_F(StepCheckTest, AHoldWaitsForAKeyAndThatKeyOnlyEndsIt) {
  check_.check(1);
  platform_.keyboard.press(Key::Hold);
  platform_.keyboard.then({{Key::Hold}, Wake::Key, {}});   // a second Ctrl+S changes nothing
  platform_.keyboard.then({{}, Wake::Signal, {}});         // nor does a wake without a key
  platform_.keyboard.then({{Key::Other}, Wake::Key, {}});  // any other key ends it
  check_.check(2);
  EXPECT_EQ(platform_.keyboard.waits, 3);
  EXPECT_FALSE(check_.held());
  EXPECT_EQ(platform_.keyboard.deadlines.back(), std::nullopt);  // a hold has no timeout
}

TEST_F(StepCheckTest, ABreakDuringAHoldOnlyEndsTheHoldAndASecondOneStops) {
  check_.check(1);
  platform_.keyboard.press(Key::Hold);
  // While held, Break sets hold_toggle and not break_request, as the table shows, so the check
  // returns normally. Once the hold is over, the next Break throws.
  platform_.keyboard.then({{Key::Break}, Wake::Signal, {}});
  EXPECT_NO_THROW(check_.check(2));
  EXPECT_FALSE(check_.held());
  platform_.keyboard.press(Key::Break);
  EXPECT_THROW(check_.check(3), BreakTaken);
}

TEST_F(StepCheckTest, TheHoldDoesNotReturnBeforeItEnds) {
  check_.check(1);
  platform_.keyboard.press(Key::Hold);
  // No wake is scripted, so the first wait of the hold throws ScriptEnded. A check that returned
  // early would throw nothing and fail here.
  EXPECT_THROW(check_.check(2), ScriptEnded);  // would still be waiting
}

TEST_F(StepCheckTest, EchoTogglesThePrinterCopyEachTime) {
  check_.check(1);
  platform_.keyboard.press(Key::Echo);
  check_.check(2);
  screen_.write_line(Text("an"));
  EXPECT_EQ(platform_.printer.printed, "an\r\n") << "the echo is on";
  platform_.keyboard.press(Key::Echo);
  check_.check(3);
  screen_.write_line(Text("aus"));
  // The text is unchanged from before: "aus" went to the screen without reaching the printer.
  EXPECT_EQ(platform_.printer.printed, "an\r\n") << "the echo is off";
}

TEST_F(StepCheckTest, AnEndRequestWaitsUntilNoChannelIsOpen) {
  check_.check(1);
  channels_.open = true;
  platform_.keyboard.press(Key::Finish);
  EXPECT_NO_THROW(check_.check(2));
  // The request outlives the checks that could not act on it, and no second key press is needed
  // once the channel is closed.
  EXPECT_NO_THROW(check_.check(3));
  channels_.open = false;
  EXPECT_THROW(check_.check(4), FinishTaken);
}

TEST_F(StepCheckTest, AnEndRequestEndsAHold) {
  check_.check(1);
  platform_.keyboard.press(Key::Hold);
  platform_.keyboard.then({{Key::Finish}, Wake::Signal, {}});
  // With no channel open, the same check that leaves the hold also takes the end request.
  EXPECT_THROW(check_.check(2), FinishTaken);
}

}  // namespace
}  // namespace netzwach
