/*
 * Joins the reading of files to the report formats, through one interface with two ways of
 * working. For each file the reader takes a sink from sink_for, fills it and then calls file_read;
 * finish comes after the last file. CSV rows go out during reading, while the other formats share
 * one class that keeps every file's report and hands the list to a write function at the end.
 */
#include "report/report_writers.h"

#include <optional>
#include <vector>

#include "report/csv_report.h"
#include "report/file_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/text_report.h"

namespace netzwach::report {

namespace {

class CsvFormat final : public FormatWriter {
 public:
  // The heading is written on construction, so it stands once above the rows of all files, even
  // when there are none.
  explicit CsvFormat(const WriterContext& context) : context_(context) {
    CsvWriter::write_heading(context_.out);
  }
  ReaderSink* sink_for(const std::string& file) override {
    // emplace destroys the previous file's writer, so the pointer returned is good until the next
    // sink_for.
    writer_.emplace(file, context_.settings, context_.rules, context_.out);
    return &*writer_;
  }
  void file_read(const std::string& /*failure*/) override {}
  void finish() override {}

 private:
  WriterContext context_;
  std::optional<CsvWriter> writer_;
};

using WriteReport = void (*)(const std::vector<const FileReport*>& files,
                             const ReportSettings& settings, Output& out);

class CollectedFormat final : public FormatWriter {
 public:
  CollectedFormat(const WriterContext& context, WriteReport write)
      : context_(context), write_(write) {}
  ReaderSink* sink_for(const std::string& file) override {
    // Each report has its own allocation, so the collector's reference and the pointers in shown_
    // stay valid when the vector grows.
    reports_.push_back(std::make_unique<FileReport>(file, context_.settings, context_.rules));
    collector_.emplace(*reports_.back());
    return &*collector_;
  }
  void file_read(const std::string& failure) override {
    // Relies on sink_for having been called for this file, as the last report is taken to be its
    // own.
    const FileReport& report = *reports_.back();
    reports_.back()->read_failure = failure;
    // A file that could not even be opened has no part in the report.
    if (failure.empty() || !report.book.days().empty() || !report.anomalies.empty()) {
      shown_.push_back(&report);
    }
  }
  void finish() override { write_(shown_, context_.settings, context_.out); }

 private:
  WriterContext context_;
  WriteReport write_;
  std::vector<std::unique_ptr<FileReport>> reports_;
  std::optional<FileCollector> collector_;
  std::vector<const FileReport*> shown_;
};

}  // namespace

std::unique_ptr<FormatWriter> csv_writer(const WriterContext& context) {
  return std::make_unique<CsvFormat>(context);
}

std::unique_ptr<FormatWriter> text_writer(const WriterContext& context) {
  return std::make_unique<CollectedFormat>(context, write_text_report);
}

std::unique_ptr<FormatWriter> json_writer(const WriterContext& context) {
  return std::make_unique<CollectedFormat>(context, write_json_report);
}

std::unique_ptr<FormatWriter> html_writer(const WriterContext& context) {
  return std::make_unique<CollectedFormat>(context, write_html_report);
}

}  // namespace netzwach::report
