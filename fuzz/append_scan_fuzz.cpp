// The append's scan for an end-of-file mark, on any file content: the append starts at the
// first 0x1A among the last 128 bytes, or at the end, and the file position stands there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/append_position.h"
#include "platform/posix/posix_file_system.h"
#include "temp_dir.h"

namespace {

using namespace netzwach;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "append scan: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing::TempDir dir;
  static posix::PosixFileSystem files;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string path = (dir / "NETZWACH.DAT").string();
  testing::write_file(path, content);

  const auto opened =
      files.open(path, platform::Access::ReadWrite, platform::Disposition::OpenExisting);
  check(opened.ok(), "open");
  const auto start = find_append_start(files, opened.value);
  check(start.ok(), "scan");

  const std::size_t from = size > 128 ? size - 128 : 0;
  const std::size_t mark = content.find('\x1a', from);
  const std::size_t expected = mark == std::string::npos ? size : mark;
  check(start.value.offset == expected, "the start is not the first mark of the tail");
  check(start.value.at_mark == (mark != std::string::npos), "a mark reported wrongly");
  check(files.seek(opened.value, 0, platform::SeekFrom::Current).value == expected,
        "the file position is not at the start");
  files.close(opened.value);
  return 0;
}
