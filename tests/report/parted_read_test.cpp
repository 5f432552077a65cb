#include "report/parted_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "protocol_generator.h"
#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "report_support.h"

namespace netzwach::report {
namespace {

using testing::BerlinTime;
using testing::fixture;

// What a file gives in every output, read by one reader or in parts.
struct Outputs {
  std::string csv, text, json;
  bool whole = false;
};

Outputs read_whole(const std::string& path, const ReportSettings& settings) {
  Outputs result;
  SystemTimeRules rules;
  {
    Output out([&](std::string_view piece) { result.csv.append(piece); });
    CsvWriter writer(path, settings, rules, out);
    std::string failure;
    result.whole = read_protocol_file(path, writer, failure);
  }
  FileReport report(
      path, BookSettings{settings.first_day, settings.last_day, settings.count_open, settings.now},
      rules);
  FileCollector collector(report);
  std::string failure;
  read_protocol_file(path, collector, failure);
  Output text([&](std::string_view piece) { result.text.append(piece); });
  write_text_report({&report}, settings, text);
  Output json([&](std::string_view piece) { result.json.append(piece); });
  write_json_report({&report}, settings, json);
  return result;
}

// `between` runs after the file was read for the rows and before it is read for the days.
Outputs read_in_parts(const std::string& path, ReportSettings settings, unsigned threads,
                      std::size_t part_bytes, const std::function<void()>& between = {}) {
  settings.threads = threads;  // the text is written on as many
  Outputs result;
  SharedTimeRules shared;
  {
    Output out([&](std::string_view piece) { result.csv.append(piece); });
    std::string failure;
    result.whole = write_csv_rows(path, settings, threads, shared, out, failure, part_bytes);
  }
  if (between) {
    between();
  }
  SystemTimeRules rules;
  FileReport report(
      path, BookSettings{settings.first_day, settings.last_day, settings.count_open, settings.now},
      rules);
  std::string failure;
  read_protocol_file_into(report, threads, shared, failure, part_bytes);
  Output text([&](std::string_view piece) { result.text.append(piece); });
  write_text_report({&report}, settings, text);
  Output json([&](std::string_view piece) { result.json.append(piece); });
  write_json_report({&report}, settings, json);
  return result;
}

std::string generated_machines() {
  std::string out;
  netzwach::bench::ProtocolGenerator(3).machine(out, 2004, 1);
  netzwach::bench::ProtocolGenerator(4).machine(out, 2004, 1);
  return out;
}

// Every kind of line and of record next to one another, so that parts begin after each.
std::string every_kind_of_line() {
  std::string out = "Protokolldatei NETZWACH.DAT\r\n\r\n";
  out += "An:  03-26-2005 22:00\r\nAus: 03-27-2005 04:00\r\n\r\n";  // over a change of time
  out += "An:  03-27-2005 23:59\r\nAus: 03-27-2005 00:00\r\n\r\n";  // the day turned: midnight
  out += "An:  03-27-2005 20:00\r\n";                               // the clock went back
  out += "An:  03-28-2005 08:00\nAus: 03-28-2005 09:30\n\n";        // LF only, off line missing
  out += "Aus: 03-28-2005 10:00\r\n\r\n";                           // switch-on missing
  out +=
      "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht "
      "feststellbar!\r\n";
  out += "An:  13-45-2005 08:00\r\nAus: kaputt\r\n\r\n";
  out +=
      "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht "
      "feststellbar!\r\n";
  for (int i = 0; i < 1200; ++i) {
    out += "stray\r\n";  // more anomalies than are kept
  }
  out += std::string(5000, 'x') + "\x84\r\n";  // longer than a line is kept, not 7-bit
  out += "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  03-29-2005 07:00\r\nAus: 03-29-2005 24:00\r\n";
  out += "\r\nAn:  03-30-2005 07:00\r\nAus: 03-30-2005 11:00\r\n\r\nAn:  03-30-2005 12:00\x1A";
  return out;
}

TEST_F(BerlinTime, ReadingInPartsGivesWhatOneReaderGives) {
  testing::ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::size_t> part_sizes;
  };
  const std::vector<Case> cases = {
      {"WorkedExample", fixture("worked_example.dat"), {1, 7, 64, 1 << 20}},
      {"Damaged", fixture("damaged.dat"), {1, 7, 64, 1 << 20}},
      {"Joined",
       fixture("damaged.dat") + fixture("worked_example.dat") + fixture("damaged.dat"),
       {3, 50, 333}},
      {"EveryKindOfLine", every_kind_of_line(), {5, 64, 999}},
      {"TwoMachines", generated_machines(), {100, 4096}},
      {"OverlongLine",
       "Protokolldatei NETZWACH.DAT\r\n\r\n" + std::string(3 << 20, 'x') +
           "\x84\r\nAn:  03-30-2005 07:00\r\n",
       {100000}},
      {"Empty", "", {1}},
      {"OneLineWithoutEnd", "Protokolldatei NETZWACH.DAT", {1, 4}},
  };
  ReportSettings settings;
  settings.count_open = true;
  settings.now = testing::at(2005, 3, 30, 18, 0);
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    const Outputs whole = read_whole(path, settings);
    for (const std::size_t part_bytes : c.part_sizes) {
      for (const unsigned threads : {1U, 3U, 8U}) {
        const Outputs parted = read_in_parts(path, settings, threads, part_bytes);
        const std::string where = std::string(c.name) + ", parts of " + std::to_string(part_bytes) +
                                  " bytes on " + std::to_string(threads) + " threads";
        EXPECT_EQ(parted.csv, whole.csv) << where;
        EXPECT_EQ(parted.text, whole.text) << where;
        EXPECT_EQ(parted.json, whole.json) << where;
        EXPECT_EQ(parted.whole, whole.whole) << where;
      }
    }
  }
}

// A pipe is read as a stream, not part by part at offsets: the same result.
TEST_F(BerlinTime, ReadingAPipeInPartsGivesWhatOneReaderGives) {
  testing::ScratchDir dir;
  ReportSettings settings;
  settings.count_open = true;
  settings.now = testing::at(2005, 3, 30, 18, 0);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t part_bytes;
  };
  const std::vector<Case> cases = {
      {"EveryKindOfLine", every_kind_of_line(), 5},
      {"OverlongLine",
       "Protokolldatei NETZWACH.DAT\r\n\r\n" + std::string(3 << 20, 'x') +
           "\x84\r\nAn:  03-30-2005 07:00\r\n",
       100000},
  };
  for (const Case& c : cases) {
    // The same name as a file and then as a pipe: the outputs name it.
    const std::string path = dir.write(c.name, c.bytes);
    const Outputs whole = read_whole(path, settings);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::promise<void> first_read;
    std::thread writer([&path, &c, read = first_read.get_future()] {
      for (int output = 0; output < 2; ++output) {  // each output opens the pipe once
        if (output == 1) {
          read.wait();  // else the second write could still reach the first reader
        }
        const int fd = ::open(path.c_str(), O_WRONLY);
        for (std::size_t done = 0; fd >= 0 && done < c.bytes.size();) {
          const ssize_t wrote = ::write(fd, c.bytes.data() + done, c.bytes.size() - done);
          if (wrote <= 0) {
            break;
          }
          done += static_cast<std::size_t>(wrote);
        }
        ::close(fd);
      }
    });
    const Outputs parted =
        read_in_parts(path, settings, 3, c.part_bytes, [&first_read] { first_read.set_value(); });
    writer.join();
    EXPECT_EQ(parted.csv, whole.csv) << c.name;
    EXPECT_EQ(parted.text, whole.text) << c.name;
    EXPECT_EQ(parted.json, whole.json) << c.name;
  }
}

TEST(PartedRead, FileThatCannotBeOpenedIsReported) {
  testing::ScratchDir dir;
  SharedTimeRules shared;
  std::string rows;
  Output out([&](std::string_view piece) { rows.append(piece); });
  std::string failure;
  EXPECT_FALSE(
      write_csv_rows(dir.path() + "/fehlt.dat", ReportSettings{}, 4, shared, out, failure));
  EXPECT_EQ(failure, "Datei nicht gefunden");
  EXPECT_FALSE(write_csv_rows(dir.path(), ReportSettings{}, 4, shared, out, failure));
  EXPECT_EQ(failure, "ist ein Verzeichnis");
  out.flush();
  EXPECT_EQ(rows, "");
}

}  // namespace
}  // namespace netzwach::report
