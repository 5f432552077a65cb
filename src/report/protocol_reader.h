#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/anomaly.h"
#include "report/period.h"

namespace netzwach::report {

/// Where the reader hands what it finds, in the order of the file.
class ReaderSink {
 public:
  virtual ~ReaderSink() = default;
  virtual void period(const Period& period) = 0;
  virtual void anomaly(const Anomaly& anomaly) = 0;
  /// An error record at line `line`: a start whose switch-off minute was lost.
  virtual void error_record(std::uint64_t /*line*/) {}
};

/// Reads a protocol file as a stream of byte chunks of any size and turns its lines into
/// periods. It keeps no more than one line (cut at a few KB) between chunks, so memory does not
/// grow with the file.
class ProtocolReader {
 public:
  explicit ProtocolReader(ReaderSink& sink) : sink_(&sink) {}

  void feed(std::string_view bytes);
  /// Ends the file: a last line without line end counts, and a period still running is open.
  void finish();

  /// What a line is to the reader, by its text alone.
  enum class LineKind { kEmpty, kSwitchOn, kSwitchOff, kError, kHeader, kOther };
  static LineKind kind_of(std::string_view text);

  /// A line longer than this is kept only this far; it is no record anyway.
  static constexpr std::size_t kMaxKeptLine = 4096;

 private:
  enum class State {
    kNothing,       // before the first record, or after an open period was closed
    kRunning,       // a switch-on was read; its period waits for the next switch-off
    kStartMissing,  // the next switch-off ends a period whose start is unknown
    kAfterOff,      // a switch-off was read; the switch-on of the same record comes next
  };

  void keep(std::string_view part);
  std::string_view carried_line() const;
  void line(std::string_view text);
  void switch_on(std::optional<LocalMinute> stamp, std::string_view text);
  void switch_off(std::optional<LocalMinute> stamp, std::string_view text);
  void error_record();
  void header(std::string_view text);
  /// Ends what the records had begun: the running period (still open at the end of the
  /// file, ended unseen before a header inside it) or a switch-off that found no switch-on.
  void end_what_runs(bool still_open);
  Anomaly make_anomaly(AnomalyKind kind, std::uint64_t line, std::string_view text) const;
  void flag(AnomalyKind kind, std::string_view text);
  void flag_at(AnomalyKind kind, std::uint64_t line, std::string_view text);
  void emit(Period& period);
  std::optional<LocalMinute> stamp_after_prefix(std::string_view text, bool switch_off_line);
  void flag_clock_went_back(std::uint64_t line, std::string_view text);

  ReaderSink* sink_;
  std::string carry_;
  std::size_t carry_length_ = 0;
  bool carry_cr_ = false;
  std::uint64_t line_number_ = 0;
  bool previous_was_header_or_off_ = false;
  State state_ = State::kNothing;
  Period running_;
  // The running period's switch-on: its stamp as written and whether the start was read as the
  // midnight after the switch-off before, which its own switch-off may still overrule.
  std::optional<LocalMinute> start_as_written_;
  bool start_turned_ = false;
  std::string start_text_;
  bool off_known_ = false;
  LocalMinute off_stamp_;
  std::string off_text_;
  std::uint64_t off_line_ = 0;
  std::string off_excerpt_;
  std::uint64_t periods_ = 0;
  std::optional<DayNumber> near_day_;
  // Stamps of one day share their date text: its day number is worked out once.
  std::string last_date_text_;
  DayNumber last_date_day_ = 0;
};

}  // namespace netzwach::report
