#include "platform/win32/console/console_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "case_name.h"

namespace netzwach::win32 {
namespace {

using platform::Key;

struct KeyCase {
  const char* what;
  KeyEvent event;
  std::optional<Key> key;
};

class KeyOf : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyOf, MeansWhatTheKeyMeantOnDos) {
  EXPECT_EQ(key_of(GetParam().event), GetParam().key);
}

constexpr uint32_t kLeftCtrl = LEFT_CTRL_PRESSED;
constexpr uint32_t kAltGr = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;

INSTANTIATE_TEST_SUITE_P(
    Table, KeyOf,
    ::testing::Values(KeyCase{"Letter", {true, 'A', L'a', 0}, Key::Other},
                      KeyCase{"FunctionKey", {true, VK_F1, 0, 0}, Key::Other},
                      KeyCase{"Enter", {true, VK_RETURN, L'\r', 0}, Key::Other},
                      KeyCase{"Release", {false, 'A', L'a', 0}, std::nullopt},
                      KeyCase{"ShiftAlone", {true, VK_SHIFT, 0, SHIFT_PRESSED}, std::nullopt},
                      KeyCase{"CtrlAlone", {true, VK_CONTROL, 0, kLeftCtrl}, std::nullopt},
                      KeyCase{"NumLockAlone", {true, VK_NUMLOCK, 0, 0}, std::nullopt},
                      KeyCase{"CtrlC", {true, 'C', 0x03, kLeftCtrl}, Key::Break},
                      KeyCase{
                          "CtrlCWithoutCharacter", {true, 'C', 0, RIGHT_CTRL_PRESSED}, Key::Break},
                      KeyCase{"CtrlBreakAsRecord", {true, VK_CANCEL, 0, kLeftCtrl}, Key::Break},
                      KeyCase{"CtrlS", {true, 'S', 0x13, kLeftCtrl}, Key::Hold},
                      KeyCase{"Pause", {true, VK_PAUSE, 0, 0}, Key::Hold},
                      KeyCase{"CtrlNumLock", {true, VK_NUMLOCK, 0, kLeftCtrl}, Key::Hold},
                      KeyCase{"CtrlP", {true, 'P', 0x10, kLeftCtrl}, Key::Echo},
                      KeyCase{"CtrlPrtScOnRelease", {false, VK_SNAPSHOT, 0, kLeftCtrl}, Key::Echo},
                      KeyCase{"CtrlPrtScPress", {true, VK_SNAPSHOT, 0, kLeftCtrl}, std::nullopt},
                      KeyCase{"PrtScAlone", {false, VK_SNAPSHOT, 0, 0}, std::nullopt},
                      KeyCase{"AltGrQIsAnAt", {true, 'Q', L'@', kAltGr}, Key::Other},
                      KeyCase{"AltGrCIsNoBreak", {true, 'C', 0, kAltGr}, Key::Other},
                      KeyCase{"PlainS", {true, 'S', L's', 0}, Key::Other}),
    ::netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach::win32
