#pragma once

#include <cstdint>

#include "platform/file_system.h"

namespace netzwach {

/// Where an append starts: the first end-of-file mark 0x1A among the last 128 bytes of the
/// file, or its end.
struct AppendStart {
  uint64_t offset = 0;
  bool at_mark = false;  ///< a mark was found; the bytes from it on are not text
};

/// Finds the append start of the open `file` and puts the file position there.
platform::FileResult<AppendStart> find_append_start(platform::FileSystem& files,
                                                    platform::FileHandle file);

}  // namespace netzwach
