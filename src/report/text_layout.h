#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The text report's layout: 80 columns of UTF-8, counted as the terminal shows them.
namespace netzwach::report {

inline constexpr std::size_t kTextWidth = 80;

/// Appends `text` and blanks up to `width` columns (none where it is wider).
void pad_right(std::string& line, std::string_view text, std::size_t width);
/// Appends blanks and then `text`, so that it ends at `width` columns.
void pad_left(std::string& line, std::string_view text, std::size_t width);
/// A long German sentence broken at blanks into lines of the width; further lines indented.
std::string wrapped(const std::string& text, std::size_t indent);
/// A line of dashes, a column short of the width.
std::string rule();

}  // namespace netzwach::report
