/*
 * Builds quoted JSON values, as a new string or at the end of the caller's buffer.
 */
#include "report/json_values.h"

#include "report/escape.h"

namespace netzwach::report {

std::string json_string(std::string_view text) {
  std::string out(1, '"');
  out += json_escape(text);
  out += '"';
  return out;
}

void append_json_minute(std::string& out, const LocalMinute& minute) {
  out += '"';
  // Taken after the opening quote, so that at + 10 skips just the date.
  const std::size_t at = out.size();
  append_iso_stamp(out, minute);
  out[at + 10] = 'T';  // "2005-01-10 07:58" becomes "2005-01-10T07:58"
  out += '"';
}

}  // namespace netzwach::report
