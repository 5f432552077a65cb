#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/path_style.h"
#include "report/local_time_rules.h"
#include "report/output.h"
#include "report/protocol_reader.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// What a format's writer may use: the settings, the rules of local time, the machine's files
/// and clock, and where its bytes go.
struct WriterContext {
  const ReportSettings& settings;
  LocalTimeRules& rules;
  platform::FileSystem& files;
  const platform::PathStyle& paths;
  platform::Clock& clock;
  Output& out;
};

/// One output format: a sink for each protocol file as it is read, then what is written of all.
class FormatWriter {
 public:
  FormatWriter() = default;
  virtual ~FormatWriter() = default;
  FormatWriter(const FormatWriter&) = delete;
  FormatWriter& operator=(const FormatWriter&) = delete;
  FormatWriter(FormatWriter&&) = delete;
  FormatWriter& operator=(FormatWriter&&) = delete;

  /// The sink for the protocol `file`, read next; nullptr where the format leaves it unread.
  virtual ReaderSink* sink_for(const std::string& file) = 0;
  /// After that file was read: `failure` is empty when it was read whole, else the reason.
  virtual void file_read(const std::string& failure) = 0;
  /// After the last file.
  virtual void finish() = 0;
};

using MakeWriter = std::unique_ptr<FormatWriter> (*)(const WriterContext& context);

}  // namespace netzwach::report
