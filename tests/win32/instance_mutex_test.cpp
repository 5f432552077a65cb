#include "platform/win32/instance_mutex.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include "platform/win32/wide_text.h"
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

// What the current directory's mutex is called, as InstanceMutex names it.
std::wstring current_mutex_name() {
  const HANDLE directory =
      CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::wstring path(4096, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(
      directory, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  CloseHandle(directory);
  path.resize(length);
  return instance_mutex_name(path);
}

// A mutex with the security descriptor `sddl`, as another account's program would have made it.
HANDLE made_with(const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                           nullptr) == 0) {
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const HANDLE mutex = CreateMutexW(&attributes, FALSE, current_mutex_name().c_str());
  LocalFree(descriptor);
  return mutex;
}

TEST(InstanceMutex, OneThatMayNotBeOpenedIsHeldElsewhere) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  // Nobody may open it: so it looks to a window's start when the service's account made it
  // with the default security.
  const HANDLE foreign = made_with(L"D:(D;;GA;;;WD)");
  ASSERT_NE(foreign, nullptr);
  const InstanceMutex second;
  EXPECT_EQ(second.outcome(), InstanceMutex::Outcome::HeldElsewhere);
  CloseHandle(foreign);
}

TEST(InstanceMutex, EveryAccountMayOpenTheOneItMakes) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  const InstanceMutex first;
  ASSERT_EQ(first.outcome(), InstanceMutex::Outcome::Held);
  const HANDLE opened = OpenMutexW(SYNCHRONIZE | READ_CONTROL, FALSE, current_mutex_name().c_str());
  ASSERT_NE(opened, nullptr);
  PACL dacl = nullptr;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  wchar_t* sddl = nullptr;
  DWORD needed = 0;
  GetKernelObjectSecurity(opened, DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  std::string buffer(needed, '\0');
  PSECURITY_DESCRIPTOR descriptor = buffer.data();
  ASSERT_NE(GetKernelObjectSecurity(opened, DACL_SECURITY_INFORMATION, descriptor, needed, &needed),
            0);
  ASSERT_NE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted), 0);
  ASSERT_TRUE(present);
  ASSERT_NE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
                descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &sddl, nullptr),
            0);
  // Everyone ("WD") is granted all access ("GA", or its mutex rights spelled out).
  const std::wstring text(sddl);
  LocalFree(sddl);
  CloseHandle(opened);
  EXPECT_NE(text.find(L";;;WD)"), std::wstring::npos) << narrow(text);
  EXPECT_EQ(text.find(L"(D;"), std::wstring::npos);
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
