/*
 * Checks in which bytes messages and screen output leave the program, by pointing them at pipes, a
 * pseudo terminal or a socket and reading the other end. The destination decides the form: code
 * page 437 where redirected, UTF-8 on the terminal, and lines in the locale's characters in the
 * journal. A socket plays the journal, with its own device and inode passed in as the journal's
 * name. Pipes and sockets are read back only after their write ends are closed, redirected copies
 * included.
 */
#include "platform/posix/posix_std_handles.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/posix/journal_stream.h"
#include "platform/posix/posix_message_streams.h"

namespace netzwach::posix {
namespace {

// Ends when read gives 0 or fails. A pipe gives 0 only once no write end is open any more, so one
// left open in the test would make this wait forever. A descriptor that does not block ends the
// loop by failing when nothing is left.
std::string read_all(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  for (ssize_t count; (count = read(fd, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

// The decimal "DEVICE:INODE" form that systemd uses in JOURNAL_STREAM.
std::string name_of(int fd) {
  struct stat status {};
  fstat(fd, &status);
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

/// One of the process's own standard handles pointed elsewhere for the life of the object.
class HandleRedirect {
 public:
  HandleRedirect(int handle, int to) : handle_(handle), saved_(dup(handle)) {
    // Text still in the buffers is written out first; after dup2 it would go to the new target and
    // mix with the bytes the test compares.
    std::cout.flush();
    std::fflush(nullptr);
    dup2(to, handle_);
  }
  ~HandleRedirect() {
    // Restoring the handle also closes the redirected copy. The tests end the object's scope
    // before they read back, since that copy would hold the write end open.
    dup2(saved_, handle_);
    close(saved_);
  }
  HandleRedirect(const HandleRedirect&) = delete;
  HandleRedirect& operator=(const HandleRedirect&) = delete;

 private:
  int handle_;
  int saved_;
};

/// The C locale for the life of the object, whatever the environment set.
class CLocale {
 public:
  CLocale() {
    const char* before = std::getenv("LC_ALL");
    had_ = before != nullptr;
    // Copied, because the setenv that follows may make the pointer from getenv invalid. had_ keeps
    // a variable that was unset apart from one that was empty.
    kept_ = had_ ? before : "";
    setenv("LC_ALL", "C", 1);
  }
  ~CLocale() {
    if (had_) {
      setenv("LC_ALL", kept_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    // Changing the environment does not undo a setlocale made meanwhile, so the character type
    // goes back to "C", with which a C program starts.
    setlocale(LC_CTYPE, "C");
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  bool had_ = false;
  std::string kept_;
};

class SocketPair : public ::testing::Test {
 protected:
  SocketPair() { socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_); }
  ~SocketPair() override {
    for (const int end : ends_) {
      if (end >= 0) {
        close(end);
      }
    }
  }
  int writer() const { return ends_[1]; }
  // The writer is closed first, or the read would not end. The -1 keeps the destructor from
  // closing the same number again, which could belong to another file by then; journal_name has to
  // be asked before this.
  std::string written() {
    close(ends_[1]);
    ends_[1] = -1;
    return read_all(ends_[0]);
  }
  std::string journal_name() const { return name_of(ends_[1]); }

  int ends_[2] = {-1, -1};
};

// Only the exact device and inode of the descriptor name it; anything else is no journal.
struct NameCase {
  std::string name;
  std::string journal_stream;  ///< "{}" stands for the descriptor's own "DEVICE:INODE"
  bool matches;
};

class JournalStreamName : public SocketPair, public ::testing::WithParamInterface<NameCase> {};

TEST_P(JournalStreamName, NamesOnlyItsOwnDescriptor) {
  std::string value = GetParam().journal_stream;
  const std::size_t mark = value.find("{}");
  if (mark != std::string::npos) {
    // The inode is known only once the socket exists, so it is filled in here. If the name were
    // 8:123, "{}7" would give 8:1237, which begins with the right name and still must not match.
    value.replace(mark, 2, journal_name());
  }
  EXPECT_EQ(is_journal_stream(writer(), value), GetParam().matches) << value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, JournalStreamName,
    ::testing::Values(NameCase{"Own", "{}", true}, NameCase{"Unset", "", false},
                      NameCase{"NoColon", "12345", false}, NameCase{"Words", "a:b", false},
                      NameCase{"TrailingDigit", "{}7", false},
                      NameCase{"LeadingSign", "-{}", false}, NameCase{"ThirdField", "{}:3", false},
                      NameCase{"EmptyInode", "12:", false}),
    [](const ::testing::TestParamInfo<NameCase>& name_case) { return name_case.param.name; });

TEST_F(SocketPair, TheOtherEndOfTheStreamIsNotTheJournal) {
  EXPECT_FALSE(is_journal_stream(ends_[0], journal_name()));
}

// Redirected, a message is code page 437 like the rest of the program's output.
TEST(WriteMessage, RedirectedGivesCodePage437) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const MessageTarget target = message_target(ends[1], "");
  EXPECT_FALSE(target.journal);
  write_message_or_drop(target, "Ger\u00e4t nicht vorhanden - gro\u00df\r\n");
  close(ends[1]);
  // In code page 437 0x84 is the a with diaeresis and 0xE1 the sharp s. The carriage return stays,
  // unlike in the journal.
  EXPECT_EQ(read_all(ends[0]), "Ger\x84t nicht vorhanden - gro\xE1\r\n");
  close(ends[0]);
}

// The interpreter's streams: both handles redirected, each message in code page 437, and a
// write that reached its pipe says so.
TEST(WriteMessage, TheMessageStreamsWriteCodePage437WhereRedirected) {
  int output[2];
  int error[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(error), 0);
  {
    const HandleRedirect to_output(STDOUT_FILENO, output[1]);
    const HandleRedirect to_error(STDERR_FILENO, error[1]);
    PosixMessageStreams streams("");
    EXPECT_TRUE(streams.write_output("1 Datei(en) kopiert \u00e4\r\n"));
    EXPECT_TRUE(streams.write_error("Ung\u00fcltige Laufwerksangabe\r\n"));
  }
  close(output[1]);
  close(error[1]);
  EXPECT_EQ(read_all(output[0]), "1 Datei(en) kopiert \x84\r\n");
  EXPECT_EQ(read_all(error[0]), "Ung\x81ltige Laufwerksangabe\r\n");
  close(output[0]);
  close(error[0]);
}

TEST(WriteMessage, OnATerminalInTheCLocaleGivesUtf8) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    const CLocale c_locale;
    write_message_or_drop(message_target(slave, ""), "Ger\u00e4t");
  }
  close(slave);
  // A terminal's master side has no plain end of input like a pipe; not blocking makes read_all
  // stop once the output is taken.
  fcntl(master, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(read_all(master), "Ger\u00e4t");
  close(master);
}

// The journal keeps lines of the locale's characters: a carriage return or a code page 437
// byte would make the record binary data, shown as "[30B blob data]".
TEST_F(SocketPair, InTheJournalAMessageIsALineOfTheLocalesCharset) {
  {
    const CLocale c_locale;
    const MessageTarget target = message_target(writer(), journal_name());
    EXPECT_TRUE(target.journal);
    write_message_or_drop(target, "Ung\u00fcltige Laufwerksangabe - A:\r\nzwei\r\n");
  }
  EXPECT_EQ(written(), "Ung\u00fcltige Laufwerksangabe - A:\nzwei\n");
}

TEST_F(SocketPair, TheScreensOutputInTheJournalIsLinesOfTheLocalesCharset) {
  {
    const HandleRedirect to_stream(STDOUT_FILENO, writer());
    const GlyphTable glyphs = make_cp437_glyphs("UTF-8");
    PosixStdHandles handles(glyphs, journal_name());
    EXPECT_TRUE(handles.output_redirected());
    handles.write_output("Ger\x84t\r\n");
    handles.write_output("\r\n12-31-2005 24:00\r\n");
  }
  // The second write begins with a bare line end, which stays as an empty line; only the carriage
  // returns are dropped.
  EXPECT_EQ(written(), "Ger\u00e4t\n\n12-31-2005 24:00\n");
}

TEST_F(SocketPair, TheScreensOutputToAnotherStreamIsAsItIs) {
  // A well-formed name, but that of the other end, so the output counts as redirected and keeps
  // its 0x84 and its carriage return.
  const std::string elsewhere = name_of(ends_[0]);
  {
    const HandleRedirect to_stream(STDOUT_FILENO, writer());
    const GlyphTable glyphs = make_cp437_glyphs("UTF-8");
    PosixStdHandles handles(glyphs, elsewhere);
    handles.write_output("Ger\x84t\r\n");
  }
  EXPECT_EQ(written(), "Ger\x84t\r\n");
}

// The error stop copies its report line to standard error only where the screen's lines do not
// reach already.
TEST_F(SocketPair, StandardErrorCountsAsRedirectedOnlyWhereTheScreenDoesNotGo) {
  int other[2];
  ASSERT_EQ(pipe(other), 0);
  {
    const HandleRedirect output(STDOUT_FILENO, writer());
    const GlyphTable no_glyphs{};
    PosixStdHandles handles(no_glyphs);
    {
      // The handles object was built before this redirect and gives the opposite answer in the
      // next block, so where standard error goes must be looked up at each call and not kept from
      // construction.
      const HandleRedirect same(STDERR_FILENO, writer());
      EXPECT_FALSE(handles.error_redirected());
    }
    {
      const HandleRedirect elsewhere(STDERR_FILENO, other[1]);
      EXPECT_TRUE(handles.error_redirected());
      handles.write_error_line("Ger\x84t");
    }
  }
  close(other[1]);
  EXPECT_EQ(read_all(other[0]), "Ger\x84t\n") << "an empty glyph table keeps the bytes";
  close(other[0]);
}

}  // namespace
}  // namespace netzwach::posix
