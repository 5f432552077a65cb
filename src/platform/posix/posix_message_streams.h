#pragma once

#include <string_view>

#include "platform/output_streams.h"
#include "platform/posix/posix_std_handles.h"

namespace netzwach::posix {

/// Descriptors 1 and 2 for messages written in UTF-8: shown in the locale's character set on a
/// terminal and in the journal, and in code page 437 in a file or pipe, as the program's own
/// redirected output.
class PosixMessageStreams final : public platform::OutputStreams {
 public:
  /// `journal_stream`: the value of JOURNAL_STREAM (empty when it is not set).
  explicit PosixMessageStreams(std::string_view journal_stream);

  bool write_output(std::string_view utf8) override;
  bool write_error(std::string_view utf8) override;

 private:
  MessageTarget output_;
  MessageTarget error_;
};

}  // namespace netzwach::posix
