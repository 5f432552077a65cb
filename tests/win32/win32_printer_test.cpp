#include "platform/win32/win32_printer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace netzwach::win32 {
namespace {

using netzwach::testing::CurrentDirectory;
using netzwach::testing::read_file;
using netzwach::testing::TempDir;
using netzwach::testing::write_file;

TEST(Win32Printer, AppendsToAFileAndNeverOverwritesIt) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  write_file(dir.path() / "DRUCKER.TXT", "alt\r\n");
  Win32Printer printer(dir.name("DRUCKER.TXT"));
  ASSERT_TRUE(printer.open());
  EXPECT_TRUE(printer.write("eins\r\n"));
  // Another program appends meanwhile: the next line still goes to the end.
  {
    std::ofstream other(dir.path() / "DRUCKER.TXT", std::ios::binary | std::ios::app);
    other << "fremd\r\n";
  }
  EXPECT_TRUE(printer.write("zwei\r\n"));
  EXPECT_EQ(read_file(dir.path() / "DRUCKER.TXT"), "alt\r\neins\r\nfremd\r\nzwei\r\n");
}

TEST(Win32Printer, APrinterThatIsNotThereCannotBeOpened) {
  const TempDir dir;
  const CurrentDirectory in_dir(dir.path());
  Win32Printer printer(dir.name("FEHLT.TXT"));
  EXPECT_FALSE(printer.open());
  EXPECT_FALSE(printer.write("x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "FEHLT.TXT"));
}

}  // namespace
}  // namespace netzwach::win32
