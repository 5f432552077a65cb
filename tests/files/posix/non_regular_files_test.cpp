// The program's own files must be regular files: a FIFO or a device in their place is refused
// at once with 75, never waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "channel_fixture.h"

namespace netzwach::testing {
namespace {

struct SpecialCase {
  std::string what;
  std::string mode;
  bool fifo;  // else a link to the null device
  friend void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.what; }
};

class SpecialFile : public ChannelTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFile, IsRefusedAtOnceWithPathFileAccess) {
  const SpecialCase& c = GetParam();
  const std::string path = absolute("NETZWACH.TMP");
  int partner = -1;
  if (c.fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Both ends held open here, so that an open that does wait on a FIFO fails the test
    // instead of hanging it.
    partner = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(partner, 0);
  } else {
    std::filesystem::create_symlink("/dev/null", path);
  }

  EXPECT_EQ(raised_by([&] { open(c.mode, 2, "NETZWACH.TMP"); }), error::kPathFileAccess);
  EXPECT_FALSE(channels_.any_open());
  if (partner >= 0) {
    ::close(partner);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SpecialFile,
                         ::testing::Values(SpecialCase{"fifo random access", "R", true},
                                           SpecialCase{"fifo input", "I", true},
                                           SpecialCase{"fifo output", "O", true},
                                           SpecialCase{"null device output", "O", false},
                                           SpecialCase{"null device append", "A", false}),
                         CaseName());

// With no partner at the other end an output open used to wait for one for ever.
TEST_F(ChannelTest, AFifoWithoutAReaderIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(absolute("NETZWACH.TMP").c_str(), 0600), 0);
  EXPECT_EQ(raised_by([&] { open("O", 2, "NETZWACH.TMP"); }), error::kPathFileAccess);
}

}  // namespace
}  // namespace netzwach::testing
