#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "bytes_of.h"
#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::bytes_of;
using netzwach::testing::CurrentDirectory;
using netzwach::testing::read_file;
using netzwach::testing::TempDir;
using netzwach::testing::write_file;
using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::NodeKind;

std::string read_all(Win32FileSystem& files, platform::FileHandle file) {
  std::string text;
  std::byte buffer[7];
  for (;;) {
    const auto got = files.read(file, buffer);
    if (!got.ok() || got.value == 0) {
      return text;
    }
    text.append(reinterpret_cast<const char*>(buffer), got.value);
  }
}

TEST(Win32FileSystem, WritesReadsSeeksAndCutsAFile) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32FileSystem files;
  const auto created = files.create("NEU.DAT", 0644);
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(files.write(created.value, bytes_of("eins\r\nzwei\r\n")).ok());
  EXPECT_EQ(files.close(created.value), FileError::None);

  const auto opened = files.open("NEU.DAT", Access::ReadWrite, Disposition::OpenExisting);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(files.seek(opened.value, 0, platform::SeekFrom::End).value, 12U);
  EXPECT_EQ(files.seek(opened.value, -6, platform::SeekFrom::Current).value, 6U);
  // Cutting does not move the position: what is read next starts at byte 6, which is gone.
  EXPECT_EQ(files.truncate(opened.value, 4), FileError::None);
  EXPECT_EQ(read_all(files, opened.value), "");
  EXPECT_EQ(files.seek(opened.value, 0, platform::SeekFrom::Start).value, 0U);
  EXPECT_EQ(read_all(files, opened.value), "eins");
  EXPECT_EQ(files.sync(opened.value), FileError::None);
  EXPECT_EQ(files.close(opened.value), FileError::None);
}

TEST(Win32FileSystem, TellsMissingExistingAndFolderNames) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32FileSystem files;
  write_file(dir.path() / "DA.TXT", "x");
  std::filesystem::create_directory(dir.path() / "ORDNER");

  EXPECT_EQ(files.open("FEHLT.TXT", Access::Read, Disposition::OpenExisting).error,
            FileError::NotFound);
  EXPECT_EQ(files.open("KEINER\\FEHLT.TXT", Access::Read, Disposition::OpenExisting).error,
            FileError::NotFound);
  EXPECT_EQ(files.open("DA.TXT", Access::Write, Disposition::CreateNew).error, FileError::Exists);
  EXPECT_EQ(files.create("DA.TXT", 0644).error, FileError::Exists);
  EXPECT_EQ(files.open("ORDNER", Access::Read, Disposition::OpenExisting).error,
            FileError::AccessDenied);

  const auto missing = files.look_up("FEHLT.TXT", true);
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.value.kind, NodeKind::Missing);
  EXPECT_EQ(files.look_up("ORDNER", true).value.kind, NodeKind::Directory);
  const auto file = files.look_up("DA.TXT", false);
  EXPECT_EQ(file.value.kind, NodeKind::File);
  EXPECT_EQ(file.value.size, 1U);
}

TEST(Win32FileSystem, OpensAFileThatAnotherProgramHoldsOpen) {
  // A reader of the protocol (an editor, a backup) must not stop the program with error 70.
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "NETZWACH.DAT", "alt");
  const HANDLE reader = CreateFileW(L"NETZWACH.DAT", GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  Win32FileSystem files;
  const auto opened = files.open("NETZWACH.DAT", Access::ReadWrite, Disposition::OpenExisting);
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(files.write(opened.value, bytes_of("neu")).ok());
  EXPECT_EQ(files.close(opened.value), FileError::None);
  CloseHandle(reader);
  EXPECT_EQ(read_file(dir.path() / "NETZWACH.DAT"), "neu");
}

TEST(Win32FileSystem, ReplacesATargetInOneStep) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "ZIEL.BCK", "alt");
  write_file(dir.path() / "ZIEL.NEU", "neu");
  Win32FileSystem files;
  EXPECT_EQ(files.rename("ZIEL.NEU", "ZIEL.BCK"), FileError::None);
  EXPECT_EQ(read_file(dir.path() / "ZIEL.BCK"), "neu");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ZIEL.NEU"));
  EXPECT_EQ(files.sync_directory(dir.name("")), FileError::None);
  EXPECT_EQ(files.remove("ZIEL.BCK"), FileError::None);
  EXPECT_EQ(files.remove("ZIEL.BCK"), FileError::NotFound);
}

TEST(Win32FileSystem, TellsTwoNamesOfOneFileFromTwoFiles) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "EINS.TXT", "1");
  write_file(dir.path() / "ZWEI.TXT", "2");
  Win32FileSystem files;
  const auto one = files.look_up("EINS.TXT", true).value;
  const auto again = files.look_up(dir.name("eins.txt"), true).value;
  const auto two = files.look_up("ZWEI.TXT", true).value;
  EXPECT_EQ(one.device, again.device);
  EXPECT_EQ(one.inode, again.inode);
  EXPECT_NE(one.inode, two.inode);
}

TEST(Win32FileSystem, TakesOnlyARegularFileWhereOneIsWanted) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32FileSystem files;
  EXPECT_EQ(files.open_regular("NUL", Access::Write, Disposition::OpenExisting).error,
            FileError::NotRegularFile);
  write_file(dir.path() / "DA.TXT", "x");
  const auto opened = files.open_regular("DA.TXT", Access::Read, Disposition::OpenExisting);
  ASSERT_TRUE(opened.ok());
  files.close(opened.value);
}

// Windows would call a longer part a missing path: it is a bad name, as on Linux.
TEST(Win32FileSystem, APartOfMoreThan255CharactersIsANameTooLong) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32FileSystem files;
  const std::string longest(255, 'N');
  const auto created = files.create(longest, 0644);
  ASSERT_TRUE(created.ok()) << static_cast<int>(created.error);
  EXPECT_EQ(files.close(created.value), FileError::None);

  const std::string too_long = longest + "x";
  EXPECT_EQ(files.create(too_long, 0644).error, FileError::NameTooLong);
  EXPECT_EQ(
      files.open("sub\\" + too_long + "\\F.TXT", Access::Read, Disposition::OpenExisting).error,
      FileError::NameTooLong);
  EXPECT_EQ(files.look_up(too_long, true).error, FileError::NameTooLong);
  EXPECT_EQ(files.rename(longest, too_long), FileError::NameTooLong);
  EXPECT_EQ(files.remove(too_long), FileError::NameTooLong);
  EXPECT_EQ(files.remove(longest), FileError::None);
}

TEST(Win32FileSystem, ListsAFolderAndKnowsTheCurrentOne) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "A.TXT", "");
  write_file(dir.path() / std::filesystem::path(u8"Grüße.txt"), "");
  Win32FileSystem files;
  auto listed = files.list_directory(".");
  ASSERT_TRUE(listed.ok());
  std::sort(listed.value.begin(), listed.value.end());
  EXPECT_EQ(listed.value, (std::vector<std::string>{"A.TXT", "Grüße.txt"}));
  const auto current = files.current_directory();
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(files.look_up(current.value, true).value.inode,
            files.look_up(dir.name(""), true).value.inode);
}

TEST(Win32FileSystem, KeepsAFileWithoutWriteBitsReadOnly) {
  // Windows keeps no permission bits; a copy of a read-only file is read-only as well.
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32FileSystem files;
  const auto created = files.create("FEST.TXT", 0444);
  ASSERT_TRUE(created.ok());
  files.close(created.value);
  EXPECT_NE(GetFileAttributesW(L"FEST.TXT") & FILE_ATTRIBUTE_READONLY, 0U);
  EXPECT_EQ(files.look_up("FEST.TXT", true).value.permissions & 0222U, 0U);

  const auto writable = files.create("OFFEN.TXT", 0644);
  ASSERT_TRUE(writable.ok());
  EXPECT_EQ(files.set_permissions(writable.value, 0444), FileError::None);
  EXPECT_EQ(files.info(writable.value).value.permissions & 0222U, 0U);
  EXPECT_EQ(files.set_permissions(writable.value, 0644), FileError::None);
  EXPECT_NE(files.info(writable.value).value.permissions & 0222U, 0U);
  files.close(writable.value);
  SetFileAttributesW(L"FEST.TXT", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace netzwach::win32
