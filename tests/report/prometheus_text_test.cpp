#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "faulty_file_system.h"
#include "native_platform.h"
#include "power_cut_model.h"
#include "report/prometheus_file.h"
#include "report/prometheus_text.h"
#include "report/protocol_file.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

TEST(PrometheusLabel, EscapesWhatTheFormatNamesAndMakesEveryByteUtf8) {
  struct Case {
    std::string given;
    std::string written;
  };
  for (const Case& c : {
           Case{"/var/lib/netzwach/NETZWACH.DAT", "/var/lib/netzwach/NETZWACH.DAT"},
           Case{"a\"b", "a\\\"b"}, Case{"C:\\NETZWACH.DAT", "C:\\\\NETZWACH.DAT"},
           Case{"zwei\nZeilen", "zwei\\nZeilen"},
           Case{"\\n", "\\\\n"},  // a backslash and an n stay two characters
           Case{"B\xC3\xBCro \xF0\x9F\x92\xA1", "B\xC3\xBCro \xF0\x9F\x92\xA1"},
           Case{"B\xFCro", "B\xEF\xBF\xBDro"},                            // Latin-1
           Case{"ende\xC3", "ende\xEF\xBF\xBD"},                          // cut off in a character
           Case{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
           Case{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
           Case{"\xF4\x90\x80\x80",                                       // beyond U+10FFFF
                "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
           Case{"\xC3\"", "\xEF\xBF\xBD\\\""},  // a quote never hides in a broken character
       }) {
    EXPECT_EQ(prometheus_label_value(c.given), c.written) << c.given;
  }
}

std::string exposition(const std::vector<FileMetrics>& files) {
  std::string text;
  {
    Output out([&text](std::string_view piece) { text.append(piece); });
    write_prometheus(files, "1.2.3", out);
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(PrometheusText, EachMetricIsOneBlockAndAnUnreadableFileHasOnlyItsReadableAndTempFile) {
  FileMetrics good;
  good.file = "a.dat";
  good.readable = true;
  good.values.starts = 4;
  good.values.on_seconds = 34380;
  good.last_switch_on_seconds = 1105603320;
  FileMetrics second = good;
  second.file = "b.dat";
  second.copy = true;
  second.temp_file_seconds = 1105603400;
  FileMetrics gone;
  gone.file = "weg.dat";
  gone.values.starts = 9;  // read in part: none of it may show
  gone.last_switch_on_seconds = 1;
  gone.copy = true;
  gone.temp_file_seconds = 2;
  const std::string text = exposition({good, second, gone});
  const std::vector<std::string> lines = lines_of(text);

  // The format wants all series of a metric together, right after its HELP and TYPE.
  std::vector<std::string> names;
  std::string current;
  for (const std::string& line : lines) {
    if (line.rfind("# HELP ", 0) == 0) {
      current = line.substr(7, line.find(' ', 7) - 7);
      for (const std::string& seen : names) {
        EXPECT_NE(seen, current) << "two blocks of " << current;
      }
      names.push_back(current);
    } else if (line.rfind("# TYPE ", 0) == 0) {
      EXPECT_EQ(line.substr(7, current.size() + 1), current + " ") << line;
    } else {
      EXPECT_EQ(line.substr(0, current.size() + 1), current + "{") << line;
    }
  }
  EXPECT_NE(text.find("netzwach_build_info{version=\"1.2.3\"} 1\n"), std::string::npos);
  EXPECT_NE(text.find("netzwach_protocol_readable{file=\"weg.dat\",kopie=\"1\"} 0\n"),
            std::string::npos);
  EXPECT_NE(text.find("netzwach_protocol_readable{file=\"a.dat\"} 1\n"), std::string::npos);
  // Only the first file is the machine's own; the others are marked as copies.
  EXPECT_NE(text.find("netzwach_on_seconds_total{file=\"b.dat\",kopie=\"1\"} 34380\n"),
            std::string::npos);
  EXPECT_NE(text.find("netzwach_last_switch_on_timestamp_seconds{file=\"a.dat\"} 1105603320\n"),
            std::string::npos);
  // Of a file read in part only what does not come from it: the temp file beside it.
  std::vector<std::string> gone_series;
  for (const std::string& line : lines) {
    if (line.find("{file=\"weg.dat\"") != std::string::npos) {
      gone_series.push_back(line);
    }
  }
  EXPECT_EQ(gone_series,
            (std::vector<std::string>{"netzwach_protocol_readable{file=\"weg.dat\",kopie=\"1\"} 0",
                                      "netzwach_temp_file_timestamp_seconds{file=\"weg.dat\","
                                      "kopie=\"1\"} 2"}))
      << text;
  // A value a file lacks is left out, not written as 0: a.dat has no temp file.
  EXPECT_NE(text.find("netzwach_temp_file_timestamp_seconds{file=\"b.dat\",kopie=\"1\"}"),
            std::string::npos);
  EXPECT_EQ(text.find("netzwach_temp_file_timestamp_seconds{file=\"a.dat\"}"), std::string::npos);
  EXPECT_EQ(text.find("netzwach_last_switch_off_timestamp_seconds"), std::string::npos) << text;
  for (const char* counter : {"netzwach_starts_total", "netzwach_switch_offs_total",
                              "netzwach_unknown_switch_offs_total", "netzwach_on_seconds_total",
                              "netzwach_anomalies_total", "netzwach_clock_wrong_at_boot_total"}) {
    EXPECT_NE(text.find(std::string("# TYPE ") + counter + " counter\n"), std::string::npos);
  }
  // States and the open period's time go up and down.
  for (const char* gauge : {"netzwach_last_start_error_record", "netzwach_last_start_clock_wrong",
                            "netzwach_open_seconds"}) {
    EXPECT_NE(text.find(std::string("# TYPE ") + gauge + " gauge\n"), std::string::npos);
  }
  // The stamps are plain Unix time, whatever the zone they were written in.
  EXPECT_EQ(text.find("Ortszeit"), std::string::npos) << text;
}

TEST(PrometheusText, WithoutAnyProtocolOnlyTheBuildIsThere) {
  EXPECT_EQ(lines_of(exposition({})).size(), 3U) << exposition({});
}

TEST(PrometheusFile, TemporaryNameLiesBesideTheTargetAndIsNoPromFile) {
  struct Case {
    std::string target;
    std::string temporary;
  };
  // Each folder as this machine writes the names in it.
  const testing::NativePathStyle paths;
  const auto in = [&paths](std::string_view folder, std::string_view name) {
    return paths.join(folder, name);
  };
  for (const Case& c : {
           Case{"netzwach.prom", ".netzwach.prom.neu"},
           Case{in("/run/netzwach-metriken", "netzwach.prom"),
                in("/run/netzwach-metriken", ".netzwach.prom.neu")},
           Case{in("../x", "a.prom"), in("../x", ".a.prom.neu")},
       }) {
    EXPECT_EQ(temporary_name_for(paths, c.target), c.temporary);
  }
}

class ReplaceFile : public ::testing::Test {
 protected:
  std::string target() const { return (dir_ / "netzwach.prom").string(); }
  std::string temporary() const { return temporary_name_for(paths_, target()); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      found.push_back(entry.path().filename().string());
    }
    return found;
  }

  testing::TempDir dir_;
  testing::NativeFileSystem real_;
  testing::NativePathStyle paths_;
  testing::FaultyFileSystem files_{real_};
};

TEST_F(ReplaceFile, PutsTheNewBytesInPlaceAndLeavesNothingElse) {
  testing::write_file(target(), "alt\n");
  testing::write_file(temporary(), "von einem Lauf, der abgebrochen wurde");
  ASSERT_EQ(replace_file(files_, paths_, target(), "neu\n"), platform::FileError::None);
  EXPECT_EQ(testing::read_file(target()), "neu\n");
  EXPECT_EQ(names(), std::vector<std::string>{"netzwach.prom"});
  // Synced before the rename, so that no power cut leaves an empty file under the name.
  const auto syncs = files_.calls_of(testing::FileOp::Sync);
  const auto renames = files_.calls_of(testing::FileOp::Rename);
  ASSERT_EQ(renames.size(), 1U);
  ASSERT_EQ(syncs.size(), 1U);
  EXPECT_EQ(syncs[0].path, temporary());
}

TEST_F(ReplaceFile, AFailedStepLeavesTheOldFileAndNoTemporary) {
  using platform::FileError;
  struct Case {
    testing::FileOp op;
    FileError error;
  };
  for (const Case& c : {Case{testing::FileOp::Open, FileError::AccessDenied},
                        Case{testing::FileOp::Write, FileError::NoSpace},
                        Case{testing::FileOp::Sync, FileError::DeviceIo},
                        Case{testing::FileOp::Close, FileError::DeviceIo},
                        Case{testing::FileOp::Rename, FileError::ReadOnly}}) {
    testing::write_file(target(), "alt\n");
    files_.heal();
    files_.fail(c.op, 1, c.error);
    EXPECT_EQ(replace_file(files_, paths_, target(), "neu\n"), c.error) << static_cast<int>(c.op);
    EXPECT_EQ(testing::read_file(target()), "alt\n") << static_cast<int>(c.op);
    EXPECT_EQ(names(), std::vector<std::string>{"netzwach.prom"}) << static_cast<int>(c.op);
  }
  files_.heal();
  files_.cut_write(1, 2);
  EXPECT_EQ(replace_file(files_, paths_, target(), "neu\n"), FileError::NoSpace);
  EXPECT_EQ(testing::read_file(target()), "alt\n");
}

TEST_F(ReplaceFile, APowerCutLeavesTheOldFileOrTheNewOneWhole) {
  testing::write_file(target(), "alt\n");
  files_.start_power_tracking();
  ASSERT_EQ(replace_file(files_, paths_, target(), "neu\n"), platform::FileError::None);
  files_.cut_power();
  const std::string left = testing::read_file(target());
  EXPECT_TRUE(left == "alt\n" || left == "neu\n") << left;
}

// Once the replace has said it is done, no power cut takes the new file back: the rename is
// durable only once its folder is synced.
TEST_F(ReplaceFile, ADoneReplaceOutlivesAPowerCut) {
  testing::write_file(target(), "alt\n");
  const testing::DiskImage start = testing::image_of(dir_.path().string());
  files_.start_journal();
  ASSERT_EQ(replace_file(files_, paths_, target(), "neu\n"), platform::FileError::None);
  const auto& journal = files_.journal();
  for (const testing::DiskImage& image :
       testing::states_after_cut(start, journal, journal.size())) {
    const auto left = image.find(target());
    ASSERT_NE(left, image.end());
    EXPECT_EQ(left->second, "neu\n");
  }
}

TEST_F(ReplaceFile, AMissingDirectoryIsReportedAsSuch) {
  EXPECT_EQ(replace_file(files_, paths_, (dir_ / "fehlt" / "netzwach.prom").string(), "neu\n"),
            platform::FileError::NotFound);
  EXPECT_EQ(write_failure_text(platform::FileError::NotFound), "Verzeichnis nicht gefunden");
}

}  // namespace
}  // namespace netzwach::report
