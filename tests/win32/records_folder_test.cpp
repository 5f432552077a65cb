// The records folder the service enters: read from the registry as the installer writes it.
// Each run of the tests has a wine prefix, and so a registry, of its own.
#include "platform/win32/records_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::TempDir;

class RegisteredFolder : public ::testing::Test {
 protected:
  void TearDown() override { RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Netzwach"); }

  static void register_folder(const std::wstring& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Netzwach", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Records", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
};

TEST_F(RegisteredFolder, IsReadAsTheInstallerWroteIt) {
  register_folder(L"C:\\Meine Daten\\Netzwach");
  EXPECT_EQ(registered_records_folder(), std::wstring(L"C:\\Meine Daten\\Netzwach"));
}

TEST_F(RegisteredFolder, NoneWhenNotRegisteredOrEmpty) {
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Netzwach");
  EXPECT_EQ(registered_records_folder(), std::nullopt);
  register_folder(L"");
  EXPECT_EQ(registered_records_folder(), std::nullopt);
}

TEST(EnterRecordsFolder, BecomesTheCurrentDirectory) {
  const TempDir dir;
  const CurrentDirectory stay(std::filesystem::current_path());
  ASSERT_TRUE(enter_records_folder(dir.path().wstring()));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
}

TEST(EnterRecordsFolder, AMissingFolderOrAFileLeavesTheDirectoryAsItWas) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  netzwach::testing::write_file(dir.path() / "NETZWACH.DAT", "");
  for (const std::wstring& folder :
       {(dir.path() / "fehlt").wstring(), (dir.path() / "NETZWACH.DAT").wstring(),
        std::wstring(L"Q:\\Netzwach")}) {
    EXPECT_FALSE(enter_records_folder(folder));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
  }
}

}  // namespace
}  // namespace netzwach::win32
