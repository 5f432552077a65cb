#include "platform/posix/write_whole.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace netzwach::posix {
namespace {

// A pipe takes at most its capacity per call, so a megabyte goes in many short writes. The
// reader is a process of its own, which writes what it got to a file: an emulator of another
// processor (qemu-user for arm64) may never get a thread of the test started.
TEST(WriteWhole, AShortWriteIsFollowedByTheRestUntilEveryByteWent) {
  const testing::TempDir dir;
  const std::filesystem::path copy_name = dir / "received";
  const int copy = open(copy_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(copy, 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(i * 7 % 251);
  }
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    close(ends[1]);
    char buffer[4096];
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
      if (write(copy, buffer, static_cast<std::size_t>(got)) != got) {
        _exit(1);
      }
    }
    _exit(0);
  }
  close(ends[0]);
  close(copy);
  const WrittenBytes written = write_whole(ends[1], bytes);
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader could not keep it";
  EXPECT_TRUE(written.complete());
  EXPECT_EQ(written.count, bytes.size());
  EXPECT_EQ(testing::read_file(copy_name), bytes);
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
