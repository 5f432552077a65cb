#include "platform/posix/posix_std_handles.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {

bool PosixStdHandles::output_redirected() {
  return isatty(STDOUT_FILENO) != 1;
}

bool PosixStdHandles::input_redirected() {
  return isatty(STDIN_FILENO) != 1;
}

bool write_or_drop(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count =
        retry_on_eintr([&] { return write(descriptor, bytes.data(), bytes.size()); });
    if (count <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

namespace {

std::string charset_of(int descriptor) {
  if (isatty(descriptor) != 1) {
    return "CP437";
  }
  setlocale(LC_CTYPE, "");
  const std::string charset = nl_langinfo(CODESET);
  return charset.empty() || charset == "ANSI_X3.4-1968" ? "UTF-8" : charset;
}

// Nothing at all when the text cannot be converted; the caller then writes it as it is.
std::string converted(std::string_view utf8, const std::string& charset) {
  const iconv_t handle = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return {};
  }
  std::string input(utf8);
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  char* out = output.data();
  size_t in_left = input.size();
  size_t out_left = output.size();
  const bool done = iconv(handle, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
  iconv_close(handle);
  output.resize(done ? output.size() - out_left : 0);
  return output;
}

}  // namespace

void write_message_or_drop(int descriptor, std::string_view utf8) {
  const std::string charset = charset_of(descriptor);
  if (charset == "UTF-8") {
    write_or_drop(descriptor, utf8);
    return;
  }
  const std::string bytes = converted(utf8, charset);
  write_or_drop(descriptor, bytes.empty() ? utf8 : std::string_view(bytes));
}

void PosixStdHandles::write_output(std::string_view bytes) {
  // Like the console it stands for, standard output cannot fail.
  write_or_drop(STDOUT_FILENO, bytes);
}

}  // namespace netzwach::posix

namespace netzwach::posix {

bool PosixStdHandles::error_redirected() {
  return isatty(STDERR_FILENO) != 1;
}

void PosixStdHandles::write_error_line(std::string_view text) {
  std::string line;
  for (const char byte : text) {
    const std::string& glyph = glyphs_[static_cast<uint8_t>(byte)];
    line += glyph.empty() ? std::string(1, byte) : glyph;
  }
  line += '\n';
  write_or_drop(STDERR_FILENO, line);
}

}  // namespace netzwach::posix
