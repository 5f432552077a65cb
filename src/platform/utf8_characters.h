#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace netzwach::platform {

/// Turns a text written in UTF-8 into another character set one character at a time: runs of
/// 7-bit text are appended to `out` as they are, every other character (its whole sequence,
/// or what is left of one cut short at the end) is handed to `convert`, which appends its
/// bytes in that set.
void encode_characters(std::string_view utf8, std::string& out,
                       const std::function<void(std::string_view, std::string&)>& convert);

}  // namespace netzwach::platform
