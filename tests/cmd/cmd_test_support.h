#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "string_streams.h"

namespace netzwach::testing {

/// Every entry below `directory` by its relative name: a file's content, "<dir>" or the
/// target of a symbolic link after "->", so that a test can tell that nothing was touched.
std::map<std::string, std::string> snapshot(const std::filesystem::path& directory);

/// Bytes 0 to 255 again and again, `length` of them: NUL and 0x1A included.
std::string every_byte_value(std::size_t length);

}  // namespace netzwach::testing
