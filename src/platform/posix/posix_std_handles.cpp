/*
 * Writes program output and messages to the standard descriptors in the form that a terminal, the
 * journal, or a file or pipe needs. Messages arrive in UTF-8 and are converted through iconv to
 * the charset in their MessageTarget; the handles class receives code page 437 bytes and maps them
 * through a glyph table where needed. Both paths end in write_or_drop.
 */
#include "platform/posix/posix_std_handles.h"

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/posix/journal_stream.h"
#include "platform/posix/write_whole.h"

namespace netzwach::posix {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Nothing at all when the text cannot be converted; the caller then writes it as it is.
std::string converted(std::string_view utf8, const std::string& charset) {
  const iconv_t handle = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return {};
  }
  std::string input(utf8);
  // Leaves room for four output bytes per input byte plus 16, so 10 bytes get 56. Should that not
  // suffice, iconv fails and the text counts as not convertible.
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  char* out = output.data();
  size_t in_left = input.size();
  size_t out_left = output.size();
  const bool done = iconv(handle, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
  iconv_close(handle);
  // Keeps only the bytes iconv filled in; a partial conversion is discarded whole.
  output.resize(done ? output.size() - out_left : 0);
  return output;
}

// Equal device and inode mean one stream, as after 2>&1. If either descriptor is closed, the
// answer is false.
bool same_stream(int one, int other) {
  struct stat first {};
  struct stat second {};
  return fstat(one, &first) == 0 && fstat(other, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

bool write_or_drop(int descriptor, std::string_view bytes) {
  return write_whole(descriptor, bytes).complete();
}

MessageTarget message_target(int descriptor, std::string_view journal_stream) {
  const bool journal = is_journal_stream(descriptor, journal_stream);
  if (journal || isatty(descriptor) == 1) {
    return {descriptor, terminal_charset(), journal};
  }
  return {descriptor, "CP437", false};
}

bool write_message_or_drop(const MessageTarget& target, std::string_view utf8) {
  std::string bytes =
      target.charset == "UTF-8" ? std::string(utf8) : converted(utf8, target.charset);
  // An empty result stands for a failed conversion, so the message goes out in UTF-8 instead of
  // being lost.
  if (bytes.empty()) {
    bytes = utf8;
  }
  if (target.journal) {
    std::erase(bytes, kCarriageReturn);
  }
  return write_or_drop(target.descriptor, bytes);
}

PosixStdHandles::PosixStdHandles(const GlyphTable& glyphs, std::string_view journal_stream)
    : glyphs_(glyphs), output_to_journal_(is_journal_stream(STDOUT_FILENO, journal_stream)) {}

bool PosixStdHandles::output_redirected() {
  return isatty(STDOUT_FILENO) != 1;
}

bool PosixStdHandles::input_redirected() {
  return isatty(STDIN_FILENO) != 1;
}

void PosixStdHandles::write_output(std::string_view bytes) {
  // Like the console it stands for, standard output cannot fail.
  if (!output_to_journal_) {
    write_or_drop(STDOUT_FILENO, bytes);
    return;
  }
  std::string lines;
  // The line feed is kept out of the glyph table, which would be asked for a picture instead of a
  // line end. Carriage returns vanish, so "A\r\n" becomes the glyph for A and a line feed.
  for (const char byte : bytes) {
    if (byte == kLineFeed) {
      lines += kLineFeed;
    } else if (byte != kCarriageReturn) {
      lines += in_glyphs(std::string_view(&byte, 1));
    }
  }
  write_or_drop(STDOUT_FILENO, lines);
}

bool PosixStdHandles::error_redirected() {
  // With both descriptors on one file, standard error does not count as redirected, though it is
  // no terminal.
  return isatty(STDERR_FILENO) != 1 && !same_stream(STDOUT_FILENO, STDERR_FILENO);
}

void PosixStdHandles::write_error_line(std::string_view text) {
  write_or_drop(STDERR_FILENO, in_glyphs(text) + kLineFeed);
}

std::string PosixStdHandles::in_glyphs(std::string_view text) const {
  std::string line;
  for (const char byte : text) {
    // The cast matters where char is signed: byte 0xE1 would index as -31 instead of 225. A byte
    // with an empty glyph is passed through unchanged.
    const std::string& glyph = glyphs_[static_cast<uint8_t>(byte)];
    line += glyph.empty() ? std::string(1, byte) : glyph;
  }
  return line;
}

}  // namespace netzwach::posix
