// Feeds arbitrary bytes to the protocol reader, cut into pieces at places the input itself
// chooses, and checks what must hold for any file: every period and anomaly is within the
// file's lines, and a day book and the machine-read outputs take whatever comes out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/day_book.h"
#include "report/escape.h"
#include "report/protocol_reader.h"

namespace {

using namespace netzwach::report;

struct SteadyRules final : LocalTimeRules {
  bool steady(DayNumber, int, int) override { return true; }
};

struct CheckingSink final : ReaderSink {
  explicit CheckingSink(DayBook& book_in) : book(book_in) {}
  void period(const Period& p) override {
    if (p.start_line > lines_bound || p.end_line > lines_bound ||
        (p.start && (p.start->minute < 0 || p.start->minute >= kMinutesPerDay))) {
      std::abort();
    }
    book.add(p);
  }
  void anomaly(const Anomaly& a) override {
    if (a.line > lines_bound || a.excerpt.size() > 80) {
      std::abort();
    }
    if (html_escape(a.excerpt).find('<') != std::string::npos ||
        csv_cell(a.excerpt).find_first_of("=+-@\t\r") == 0) {
      std::abort();
    }
  }
  DayBook& book;
  std::uint64_t lines_bound = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SteadyRules rules;
  BookSettings settings;
  // Keep the book small: a stamp far from the range costs nothing but is still read.
  settings.first_day = day_number(CivilDate{2000, 1, 1});
  settings.last_day = day_number(CivilDate{2000, 3, 1});
  DayBook book(settings, rules);
  CheckingSink sink(book);
  // Every byte could end a line, and the reader counts one more line for a last one without.
  sink.lines_bound = size + 1;
  ProtocolReader reader(sink);
  const std::size_t piece = size > 0 ? 1 + data[0] % 31 : 1;
  for (std::size_t at = 0; at < size; at += piece) {
    reader.feed(bytes.substr(at, piece));
  }
  reader.finish();
  for (const auto& [day, entry] : book.days()) {
    for (const DayPart& part : entry.parts) {
      if (part.from < 0 || part.to > kMinutesPerDay || part.minutes() < 0) {
        std::abort();
      }
    }
  }
  return 0;
}
