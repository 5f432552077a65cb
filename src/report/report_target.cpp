/*
 * Carries a report's bytes to standard output, a page or a metrics file, and turns a failure into
 * one German message on stderr. The caller gets a target from one of the functions at the end,
 * calls write for each piece in order, then finish once. As write returns nothing, a target keeps
 * any failure to itself until finish reports it and returns false. The targets differ in when the
 * bytes leave: standard output passes them on at once, the page opens with the first write, and
 * the metrics text is held back until finish.
 */
#include "report/report_target.h"

#include <span>

#include "report/cp437_text.h"
#include "report/prometheus_file.h"
#include "report/protocol_file.h"

namespace netzwach::report {

std::string file_message(std::string_view noun, const std::string& name, const std::string& what) {
  // The fixed "Die" needs a feminine noun, and the full stop is added here, so `what` comes
  // without one. The escaped bytes are the German quotation marks in UTF-8.
  return std::string(kProgramPrefix) + "Die " + std::string(noun) + " \xE2\x80\x9E" +
         printable_name(name) + "\xE2\x80\x9C " + what + ".\n";
}

namespace {

class StandardOutput final : public ReportTarget {
 public:
  StandardOutput(const TargetMachine& machine, bool as_text)
      : machine_(machine), as_text_(as_text) {}
  void write(std::string_view bytes) override {
    if (!as_text_) {
      // Once a write has failed, open_ stays false and the short circuit skips every later one, so
      // nothing follows a gap.
      open_ = open_ && machine_.streams.write_output(bytes);
      return;
    }
    platform::TextEncoder& encoder = machine_.encoder;
    std::string text = encoder.takes_utf8() ? std::string(bytes) : encoder.encode(bytes);
    const std::string_view line_end = encoder.line_end();
    // With a line end of "\r\n", "a\nb\n" becomes "a\r\nb\r\n"; where the line end is "\n" the
    // copy is spared.
    if (line_end != "\n") {
      std::string ended;
      for (const char c : text) {
        if (c == '\n') {
          ended += line_end;
        } else {
          ended.push_back(c);
        }
      }
      text = std::move(ended);
    }
    open_ = open_ && machine_.streams.write_output(text);
  }
  // A full disk or a closed pipe behind it is a failure like any other target's.
  bool finish() override {
    if (!open_) {
      machine_.to_stderr(std::string(kProgramPrefix) +
                         "Die Standardausgabe kann nicht geschrieben werden.\n");
    }
    return open_;
  }

 private:
  TargetMachine machine_;
  bool as_text_;
  bool open_ = true;
};

// Opens the page for writing, made anew or emptied; a pipe or a device is written as it is.
platform::FileResult<platform::FileHandle> open_page(platform::FileSystem& files,
                                                     const std::string& name) {
  // Opening what exists comes first, so that a pipe or device of that name is used and creation is
  // tried only on NotFound.
  platform::FileResult<platform::FileHandle> opened =
      files.open(name, platform::Access::Write, platform::Disposition::OpenExisting);
  if (opened.error == platform::FileError::NotFound) {
    return files.create(name, 0666);
  }
  if (!opened.ok()) {
    return opened;
  }
  const platform::FileResult<platform::NodeInfo> info = files.info(opened.value);
  // Truncation is for regular files: without it, a new page shorter than the old one would keep
  // the old one's tail.
  if (info.ok() && info.value.kind == platform::NodeKind::File) {
    const platform::FileError cut = files.truncate(opened.value, 0);
    if (cut != platform::FileError::None) {
      // The caller gets an error in place of the handle, so it has to be closed here.
      files.close(opened.value);
      return {-1, cut};
    }
  }
  return opened;
}

class PageFile final : public ReportTarget {
 public:
  PageFile(const TargetMachine& machine, std::string name)
      : machine_(machine), name_(std::move(name)) {}
  void write(std::string_view bytes) override {
    open();
    // Latches like open_ above: after one failed write the rest are skipped, and finish still
    // knows of it.
    written_ =
        written_ && page_.ok() &&
        machine_.files.write(page_.value, std::as_bytes(std::span(bytes.data(), bytes.size())))
            .ok();
  }
  bool finish() override {
    // A report that wrote no bytes still has its page made or emptied.
    open();
    if (!page_.ok()) {
      machine_.to_stderr(file_message(
          "Seite", name_, "kann nicht geschrieben werden: " + write_failure_text(page_.error)));
      return false;
    }
    // The close stands first in the condition so that it runs even when a write has failed; its
    // own error counts as an incomplete page too.
    if (machine_.files.close(page_.value) != platform::FileError::None || !written_) {
      machine_.to_stderr(file_message("Seite", name_, "wurde nicht ganz geschrieben"));
      return false;
    }
    return true;
  }

 private:
  // Only when the first bytes come, so that the page is not touched while the files are read.
  void open() {
    if (!opened_) {
      page_ = open_page(machine_.files, name_);
      opened_ = true;
    }
  }

  TargetMachine machine_;
  std::string name_;
  bool opened_ = false;
  // This starting error is not reported, as write and finish both call open() before they look at
  // page_.
  platform::FileResult<platform::FileHandle> page_{-1, platform::FileError::NotFound};
  bool written_ = true;
};

class MetricsFile final : public ReportTarget {
 public:
  MetricsFile(const TargetMachine& machine, std::string name)
      : machine_(machine), name_(std::move(name)) {}
  void write(std::string_view bytes) override { text_.append(bytes); }
  bool finish() override {
    // The old file stays as it is until the whole text is known.
    const platform::FileError error = replace_file(machine_.files, machine_.paths, name_, text_);
    if (error != platform::FileError::None) {
      machine_.to_stderr(file_message(
          "Datei", name_, "kann nicht geschrieben werden: " + write_failure_text(error)));
      return false;
    }
    return true;
  }

 private:
  TargetMachine machine_;
  std::string name_;
  std::string text_;
};

}  // namespace

std::unique_ptr<ReportTarget> standard_output(const TargetMachine& machine, bool as_text) {
  return std::make_unique<StandardOutput>(machine, as_text);
}

std::unique_ptr<ReportTarget> page_file(const TargetMachine& machine, const std::string& name) {
  return std::make_unique<PageFile>(machine, name);
}

std::unique_ptr<ReportTarget> metrics_file(const TargetMachine& machine, const std::string& name) {
  if (name == "-") {
    return standard_output(machine, false);
  }
  return std::make_unique<MetricsFile>(machine, name);
}

}  // namespace netzwach::report
