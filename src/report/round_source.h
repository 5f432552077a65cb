#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace netzwach::report {

/// Where the rounds of parts of a file read on several threads come from: each part holds
/// whole lines, and the parts of a round follow one another.
class RoundSource {
 public:
  virtual ~RoundSource() = default;
  /// Gets the next round ready, on the calling thread.
  virtual void begin_round() = 0;
  /// Part `i` of the round (0 .. parts per round - 1), on the team's threads at once; it stays
  /// until the next round begins.
  virtual std::string_view part(std::size_t i) = 0;
  /// Once every part is there: how many of them count. When the file ends in this round, it
  /// ends in the last of them (which then also holds a last line without line end).
  virtual std::size_t parts_that_count() = 0;
  virtual bool last() const = 0;
  /// While the round is read by the readers, on the calling thread.
  virtual void read_ahead() = 0;
  /// errno of a failed read, else 0; what was read before it still counts.
  virtual int error() const = 0;
};

/// Rounds of `parts` parts of about `part_bytes` bytes of the open file `fd`: a regular file
/// is read part by part on the threads that read it, anything else as a stream.
std::unique_ptr<RoundSource> make_round_source(int fd, std::size_t parts, std::size_t part_bytes);

/// Lines that cross a part are kept up to this long, to keep at least what a reader keeps of a
/// line that crosses its reads.
std::size_t longest_line_kept(std::size_t part_bytes);

}  // namespace netzwach::report
