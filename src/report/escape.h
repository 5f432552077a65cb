#pragma once

#include <string>
#include <string_view>

/// Escaping for the report's machine-read outputs. Their input may come from a protocol file
/// that travelled on a USB stick, so nothing in it may act as markup, code or a formula.
namespace netzwach::report {

/// For HTML text, attribute values and SVG alike: & < > " ' become references.
std::string html_escape(std::string_view text);
/// The inside of a JSON string: quote, backslash and every control character escaped.
std::string json_escape(std::string_view text);
/// One CSV cell for a ';'-separated file: a cell that a spreadsheet would take as a formula
/// (=, +, -, @, tab, CR first) gets a leading apostrophe; a cell with ';', a quote or a line
/// break is quoted.
std::string csv_cell(std::string_view text);

}  // namespace netzwach::report
