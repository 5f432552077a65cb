#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/output_streams.h"
#include "platform/path_style.h"
#include "platform/text_encoder.h"

namespace netzwach::report {

/// The start of every message of the program.
inline constexpr std::string_view kProgramPrefix = "netzwach-auswertung: ";

/// The program's message of a file it cannot use: `noun` "Datei" or "Seite", `what` the rest:
/// "netzwach-auswertung: Die Datei „…“ kann nicht gelesen werden: ….\n".
std::string file_message(std::string_view noun, const std::string& name, const std::string& what);

using ErrorText = std::function<void(const std::string& text)>;

/// Where a format's bytes go.
class ReportTarget {
 public:
  ReportTarget() = default;
  virtual ~ReportTarget() = default;
  ReportTarget(const ReportTarget&) = delete;
  ReportTarget& operator=(const ReportTarget&) = delete;
  ReportTarget(ReportTarget&&) = delete;
  ReportTarget& operator=(ReportTarget&&) = delete;

  virtual void write(std::string_view bytes) = 0;
  /// After the last bytes: false where they did not all get there, with the message written.
  virtual bool finish() = 0;
};

/// What the targets may use of the machine.
struct TargetMachine {
  platform::FileSystem& files;
  const platform::PathStyle& paths;
  platform::OutputStreams& streams;
  platform::TextEncoder& encoder;
  ErrorText to_stderr;
};

/// Standard output. Where `as_text`, in the console's encoding and with the platform's line end;
/// else the bytes as they are, as the machine-read formats are the same everywhere.
std::unique_ptr<ReportTarget> standard_output(const TargetMachine& machine, bool as_text);
/// The page `name`, made anew or emptied when the first bytes come.
std::unique_ptr<ReportTarget> page_file(const TargetMachine& machine, const std::string& name);
/// The metrics file `name`, replaced in one step at the end; "-" for standard output.
std::unique_ptr<ReportTarget> metrics_file(const TargetMachine& machine, const std::string& name);

}  // namespace netzwach::report
