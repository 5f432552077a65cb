#include "platform/posix/write_whole.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace netzwach::posix {
namespace {

// A pipe takes at most its capacity per call, so a megabyte goes in many short writes.
TEST(WriteWhole, AShortWriteIsFollowedByTheRestUntilEveryByteWent) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(i * 7 % 251);
  }
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  const WrittenBytes written = write_whole(ends[1], bytes);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(written.complete());
  EXPECT_EQ(written.count, bytes.size());
  EXPECT_EQ(received, bytes);
}

TEST(WriteWhole, StopsAtTheFirstFailureWithItsErrorAndWhatWent) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const WrittenBytes on_full = write_whole(full, std::string_view("NETZWACH"));
  close(full);
  EXPECT_FALSE(on_full.complete());
  EXPECT_EQ(on_full.error, ENOSPC);
  EXPECT_EQ(on_full.count, 0U);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const auto previous = signal(SIGPIPE, SIG_IGN);
  const WrittenBytes no_reader = write_whole(ends[1], std::string_view("NETZWACH"));
  signal(SIGPIPE, previous);
  close(ends[1]);
  EXPECT_EQ(no_reader.error, EPIPE);
  EXPECT_EQ(no_reader.count, 0U);

  EXPECT_TRUE(write_whole(-1, std::string_view()).complete()) << "nothing to write never fails";
}

}  // namespace
}  // namespace netzwach::posix
