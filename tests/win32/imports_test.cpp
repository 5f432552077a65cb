// The programs must import only Windows' own DLLs: a static link keeps the C++ runtime out of
// them, and a console program that loads user32 or gdi32 no longer gets the log-off and
// shutdown events, which end Netzwach quietly. netzwach.exe and the report also import
// advapi32 (the registry's records folder; for netzwach.exe the service control manager and
// the event log too), which loads neither.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "case_name.h"
#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

template <typename T>
std::optional<T> at(const std::string& image, std::size_t offset) {
  if (offset + sizeof(T) > image.size()) {
    return std::nullopt;
  }
  T value;
  std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

// The names of the DLLs in the import directory of a PE image, in upper case.
std::set<std::string> imported_dlls(const std::string& image) {
  std::set<std::string> names;
  const auto dos = at<IMAGE_DOS_HEADER>(image, 0);
  if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) {
    return names;
  }
  const auto nt_offset = static_cast<std::size_t>(dos->e_lfanew);
  const auto nt = at<IMAGE_NT_HEADERS64>(image, nt_offset);
  if (!nt || nt->Signature != IMAGE_NT_SIGNATURE) {
    return names;
  }
  const std::size_t sections = nt_offset + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                               nt->FileHeader.SizeOfOptionalHeader;
  auto file_offset = [&](DWORD rva) -> std::optional<std::size_t> {
    for (WORD index = 0; index < nt->FileHeader.NumberOfSections; ++index) {
      const auto section =
          at<IMAGE_SECTION_HEADER>(image, sections + index * sizeof(IMAGE_SECTION_HEADER));
      if (section && rva >= section->VirtualAddress &&
          rva < section->VirtualAddress + section->SizeOfRawData) {
        return rva - section->VirtualAddress + section->PointerToRawData;
      }
    }
    return std::nullopt;
  };
  const DWORD imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  auto descriptor_at = file_offset(imports);
  while (descriptor_at) {
    const auto descriptor = at<IMAGE_IMPORT_DESCRIPTOR>(image, *descriptor_at);
    if (!descriptor || descriptor->Name == 0) {
      break;
    }
    if (const auto name_at = file_offset(descriptor->Name)) {
      std::string name(image.c_str() + *name_at);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      names.insert(name);
    }
    *descriptor_at += sizeof(IMAGE_IMPORT_DESCRIPTOR);
  }
  return names;
}

std::string program_beside(const char* name) {
  // The test programs stand beside the programs, at the top of the build.
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::filesystem::path path(std::wstring(own, length));
  return netzwach::testing::read_file(path.parent_path() / name);
}

struct ProgramCase {
  const char* what;
  const char* file;
  std::set<std::string> imports;
};

const std::set<std::string> kBareImports{"KERNEL32.DLL", "MSVCRT.DLL"};
const std::set<std::string> kRegistryImports{"ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL"};

class Imports : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Imports, AreOnlyWindowsOwnWithoutUser32) {
  const std::string image = program_beside(GetParam().file);
  ASSERT_FALSE(image.empty()) << GetParam().file;
  EXPECT_EQ(imported_dlls(image), GetParam().imports);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Imports,
    ::testing::Values(ProgramCase{"Netzwach", NETZWACH_PROGRAM, kRegistryImports},
                      ProgramCase{"NetzwachCmd", NETZWACH_CMD_PROGRAM, kBareImports},
                      ProgramCase{"Report", NETZWACH_REPORT_PROGRAM, kRegistryImports}),
    ::netzwach::testing::NameByWhat());

TEST(Imports, AreReadFromTheImageAsTheLoaderReadsThem) {
  // The reader itself: this test program links the same runtime and imports the same two.
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  const auto names =
      imported_dlls(netzwach::testing::read_file(std::filesystem::path(std::wstring(own, length))));
  EXPECT_TRUE(names.contains("KERNEL32.DLL"));
  EXPECT_FALSE(names.contains("USER32.DLL"));
}

}  // namespace
}  // namespace netzwach::win32
