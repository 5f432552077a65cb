#include "platform/posix/posix_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace netzwach::posix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A printer path that names a file (NETZWACH_LPT1=FILE) gets each run's output after what
// earlier runs left there.
TEST(PosixPrinter, AppendsToWhatTheFileHolds) {
  TempDir dir;
  write_file(dir / "lpt1", "earlier run\r\n");
  PosixPrinter printer((dir / "lpt1").string());
  ASSERT_TRUE(printer.open());
  const std::string page(100'000, 'x');
  EXPECT_TRUE(printer.write("a"));
  EXPECT_TRUE(printer.write(page));
  EXPECT_EQ(read_file(dir / "lpt1"), "earlier run\r\na" + page);
}

TEST(PosixPrinter, APrinterThatCannotBeOpenedTakesNothing) {
  TempDir dir;
  PosixPrinter printer((dir / "missing" / "lpt1").string());
  EXPECT_FALSE(printer.open());
  EXPECT_FALSE(printer.write("a"));
}

TEST(PosixPrinter, AWriteThatFailsIsReported) {
  PosixPrinter printer("/dev/full");
  ASSERT_TRUE(printer.open());
  EXPECT_FALSE(printer.write("a"));
}

}  // namespace
}  // namespace netzwach::posix
