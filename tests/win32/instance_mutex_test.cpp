#include "platform/win32/instance_mutex.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::TempDir;

TEST(InstanceMutex, ASecondCopyInTheSameDirectoryFindsTheFirst) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  const InstanceMutex first;
  ASSERT_EQ(first.outcome(), InstanceMutex::Outcome::Held);
  const InstanceMutex second;
  EXPECT_EQ(second.outcome(), InstanceMutex::Outcome::HeldElsewhere);
}

TEST(InstanceMutex, AnotherDirectoryHasItsOwn) {
  const TempDir one;
  const CurrentDirectory in_one(one.path());
  const InstanceMutex first;
  const TempDir other;
  const CurrentDirectory in_other(other.path());
  const InstanceMutex second;
  EXPECT_EQ(first.outcome(), InstanceMutex::Outcome::Held);
  EXPECT_EQ(second.outcome(), InstanceMutex::Outcome::Held);
}

TEST(InstanceMutex, GoesWithItsHolder) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  { const InstanceMutex first; }
  const InstanceMutex again;
  EXPECT_EQ(again.outcome(), InstanceMutex::Outcome::Held);
}

TEST(InstanceMutexName, IsTheSameForEverySpellingOfTheCase) {
  EXPECT_EQ(instance_mutex_name(L"\\\\?\\C:\\Users\\Büro\\Netzwach"),
            instance_mutex_name(L"\\\\?\\c:\\USERS\\BÜRO\\netzwach"));
  EXPECT_NE(instance_mutex_name(L"\\\\?\\C:\\Netzwach\\A"),
            instance_mutex_name(L"\\\\?\\C:\\Netzwach\\B"));
}

TEST(InstanceMutexName, HoldsNoFurtherBackslashAndStaysShort) {
  const std::wstring deep = L"\\\\?\\C:\\" + std::wstring(2000, L'x');
  const std::wstring name = instance_mutex_name(deep);
  const std::wstring prefix = L"Global\\";
  ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0);
  EXPECT_EQ(name.find(L'\\', prefix.size()), std::wstring::npos);
  EXPECT_LT(name.size(), 64U);
}

}  // namespace
}  // namespace netzwach::win32
