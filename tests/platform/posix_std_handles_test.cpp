#include "platform/posix/posix_std_handles.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <string>

namespace netzwach::posix {
namespace {

std::string read_all(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  for (ssize_t count; (count = read(fd, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

// Redirected, a message is code page 437 like the rest of the program's output.
TEST(WriteMessage, RedirectedGivesCodePage437) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  write_message_or_drop(ends[1], "Ger\u00e4t nicht vorhanden - gro\u00df\r\n");
  close(ends[1]);
  EXPECT_EQ(read_all(ends[0]), "Ger\x84t nicht vorhanden - gro\xE1\r\n");
  close(ends[0]);
}

TEST(WriteMessage, OnATerminalInTheCLocaleGivesUtf8) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const char* before = std::getenv("LC_ALL");
  const std::string kept = before != nullptr ? before : "";
  setenv("LC_ALL", "C", 1);
  write_message_or_drop(slave, "Ger\u00e4t");
  if (before != nullptr) {
    setenv("LC_ALL", kept.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  setlocale(LC_CTYPE, "C");
  close(slave);
  fcntl(master, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(read_all(master), "Ger\u00e4t");
  close(master);
}

}  // namespace
}  // namespace netzwach::posix
