#include "platform/win32/win32_printer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_dir.h"

namespace netzwach::win32 {
namespace {

using testing::read_whole;
using testing::ScratchDir;
using testing::write_whole;

TEST(Win32Printer, AppendsToAFileAndNeverOverwritesIt) {
  ScratchDir dir;
  write_whole(dir.path() / "DRUCKER.TXT", "alt\r\n");
  Win32Printer printer(dir.name("DRUCKER.TXT"));
  ASSERT_TRUE(printer.open());
  EXPECT_TRUE(printer.write("eins\r\n"));
  // Another program appends meanwhile: the next line still goes to the end.
  {
    std::ofstream other(dir.path() / "DRUCKER.TXT", std::ios::binary | std::ios::app);
    other << "fremd\r\n";
  }
  EXPECT_TRUE(printer.write("zwei\r\n"));
  EXPECT_EQ(read_whole(dir.path() / "DRUCKER.TXT"), "alt\r\neins\r\nfremd\r\nzwei\r\n");
}

TEST(Win32Printer, APrinterThatIsNotThereCannotBeOpened) {
  ScratchDir dir;
  Win32Printer printer(dir.name("FEHLT.TXT"));
  EXPECT_FALSE(printer.open());
  EXPECT_FALSE(printer.write("x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "FEHLT.TXT"));
}

}  // namespace
}  // namespace netzwach::win32
