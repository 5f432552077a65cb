// Power cuts at every change a start makes to the disk: each start is run once with its
// changes recorded; then for every point in that record, and every state a power cut there
// may leave (power_cut_model.h), the disk is put into that state, the program started again,
// and what it appends checked against what the earlier starts had made sure of.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "format/protocol_files.h"
#include "log_fixture.h"
#include "power_cut_model.h"
#include "temp_dir.h"

namespace netzwach::testing {
namespace {

const std::string kFirstStartRecord =
    "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
const std::string kErrorRecord =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht "
    "feststellbar!\r\n";
/// The start after the cut, and its switch-on line.
const std::string kNextStart = "01-20-2005 08:00";

/// Minute stamps MM-DD-YYYY HH:MM as numbers that sort as the times do.
std::optional<long long> minute_number(std::string_view stamp) {
  if (stamp.size() != 16) {
    return std::nullopt;
  }
  const std::string digits = std::string(stamp.substr(6, 4)) + std::string(stamp.substr(0, 2)) +
                             std::string(stamp.substr(3, 2)) + std::string(stamp.substr(11, 2)) +
                             std::string(stamp.substr(14, 2));
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoll(digits);
}

std::string first_line(const std::string& content) {
  return content.substr(0, content.find("\r\n"));
}

struct Scenario {
  std::string name;
  std::optional<std::string> protocol;  // nothing: the file is missing
  std::optional<std::string> temp;
  std::optional<std::string> backup;
  std::optional<std::string> floppy;
  friend void PrintTo(const Scenario& c, std::ostream* out) { *out << c.name; }
};

/// A protocol whose next record crosses a 512-byte boundary, so that it can be torn.
std::string long_protocol() {
  std::string protocol = kFirstStartRecord;
  for (int day = 10; protocol.size() + 48 < 512; ++day) {
    protocol += "Aus: 12-" + std::to_string(day) + "-2004 17:31\r\n\r\nAn:  12-" +
                std::to_string(day + 1) + "-2004 07:55\r\n";
  }
  return protocol;
}

class PowerCut : public ::testing::TestWithParam<Scenario> {
 protected:
  std::string file(const std::string& name) const { return read_file(dir_ / name); }

  TempDir dir_;
  CurrentDirectory cwd_{dir_.path()};
  std::filesystem::path drive_a_ = dir_.path() / "drive-a";
  std::filesystem::path protocol_ = dir_.path() / "NETZWACH.DAT";
  std::filesystem::path temp_ = dir_.path() / "NETZWACH.TMP";
  std::filesystem::path backup_ = dir_.path() / "NETZWACH.BCK";
};

/// What the cut start was sure of, and the checks of what the next start makes of the cut.
class Expectations {
 public:
  Expectations(std::string before, std::string record, const Start& cut_start,
               const std::vector<FileChange>& journal, const DiskImage& start,
               const std::string& temp_path, const std::string& backup_path)
      : before_(std::move(before)), record_(std::move(record)), start_(cut_start) {
    for (const std::string& path : {backup_path, temp_path}) {
      const auto found = start.find(path);
      if (found != start.end() && !found->second.empty()) {
        chain_.push_back({first_line(found->second), 0});
      }
    }
    for (std::size_t i = 0; i < journal.size(); ++i) {
      if (journal[i].kind == FileChange::Kind::Write && journal[i].path == temp_path) {
        stamps_.push_back({first_line(journal[i].bytes), i});
      }
    }
    marks_ = cut_start.waits;
    for (const CopyMark& copy : cut_start.copies) {
      marks_.push_back(copy.begun);
    }
    std::sort(marks_.begin(), marks_.end());
  }

  /// What the disk holds right after a cut before change `cut`: the copies that ended are
  /// durable, and no more than one temporary file stands in a directory.
  void check_cut_state(const DiskImage& image, std::size_t cut) const {
    std::map<std::string, std::string> expected;  // target: what a copy left that ended
    for (const CopyMark& copy : start_.copies) {
      if (copy.ended <= cut) {
        expected[copy.target] = copy.content;
      } else if (copy.begun <= cut) {
        expected.erase(copy.target);  // the next one under way: old or new
      }
    }
    for (const auto& [target, content] : expected) {
      const auto found = image.find(target);
      EXPECT_TRUE(found != image.end() && found->second == content)
          << "a finished copy to " << target << " is lost";
    }
    std::map<std::string, int> strays;
    for (const auto& [path, content] : image) {
      const std::string name = std::filesystem::path(path).filename().string();
      if (name.starts_with(".")) {
        ++strays[std::filesystem::path(path).parent_path().string()];
      }
    }
    for (const auto& [directory, count] : strays) {
      EXPECT_LE(count, 1) << "temporary files pile up in " << directory;
    }
  }

  /// The protocol after the next start.
  void check_next_protocol(const std::string& protocol, std::size_t cut) const {
    ASSERT_TRUE(protocol.starts_with(before_)) << "an earlier record lost:\n" << protocol;
    const std::string added = protocol.substr(before_.size());
    const bool record_done = !start_.copies.empty() && start_.copies.front().begun <= cut;
    std::string why;
    for (std::size_t kept = record_.size() + 1; kept-- > 0;) {
      if (record_done && kept < record_.size()) {
        break;  // a start that got as far as its floppy copy has its whole record on disk
      }
      if (added.starts_with(record_.substr(0, kept)) &&
          fits(added.substr(kept), before_.size() + kept == 0, kept, cut, why)) {
        return;
      }
    }
    ADD_FAILURE() << "the protocol after the cut before change " << cut
                  << " is not what the starts made sure of (" << why << "):\n"
                  << protocol;
  }

 private:
  struct Stamp {
    std::string minute;
    std::size_t index;  ///< the change that wrote it
  };

  bool complete(const Stamp& stamp, std::size_t cut) const {
    return std::any_of(marks_.begin(), marks_.end(),
                       [&](std::size_t mark) { return mark > stamp.index && mark <= cut; });
  }

  /// Whether `next` is the next start's record, after `kept` bytes of the cut start's.
  bool fits(const std::string& next, bool protocol_was_empty, std::size_t kept, std::size_t cut,
            std::string& why) const {
    if (protocol_was_empty) {
      why = "a first start";
      return next == "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  " + kNextStart + "\r\n";
    }
    std::vector<std::string> chain;
    for (const Stamp& stamp : chain_) {
      chain.push_back(stamp.minute);
    }
    std::vector<std::string> allowed;
    for (const Stamp& stamp : stamps_) {
      if (complete(stamp, cut)) {
        chain.push_back(stamp.minute);
      } else if (stamp.index <= cut) {
        allowed.push_back(stamp.minute);  // under way: it may have reached the disk
      }
    }
    if (next == kErrorRecord) {
      why = "an error record although a minute had reached the disk";
      return chain.empty();
    }
    const std::string suffix = "\r\n\r\nAn:  " + kNextStart + "\r\n";
    if (!next.starts_with(protocol::kSwitchOffPrefix) || !next.ends_with(suffix)) {
      why = "no restart record";
      return false;
    }
    const std::string off = next.substr(5, next.size() - 5 - suffix.size());
    if (!chain.empty()) {
      allowed.push_back(chain.back());
      if (chain.size() > 1) {
        allowed.push_back(chain[chain.size() - 2]);
      }
    }
    if (std::find(allowed.begin(), allowed.end(), off) == allowed.end()) {
      why = "switch-off " + off + " is not the newest minute on disk nor the one before";
      return false;
    }
    // The run that this switch-off line ends began at the last switch-on line before it.
    const std::string earlier = before_ + record_.substr(0, kept);
    const auto switch_on = earlier.rfind("An:  ");
    if (switch_on != std::string::npos && earlier.size() >= switch_on + 21) {
      const auto on = minute_number(earlier.substr(switch_on + 5, 16));
      const auto off_number = minute_number(off);
      if (on && off_number && *off_number < *on) {
        why = "switch-off " + off + " before the switch-on of its run";
        return false;
      }
    }
    return true;
  }

  std::string before_;
  std::string record_;
  const Start& start_;
  std::vector<Stamp> chain_;        ///< minutes on disk before the start: backup, then temp
  std::vector<Stamp> stamps_;       ///< the temp file writes of the start
  std::vector<std::size_t> marks_;  ///< moments by which the start's stamp writes had ended
};

TEST_P(PowerCut, NoRecordIsLostOrFalsified) {
  const Scenario& scenario = GetParam();
  std::filesystem::create_directory(drive_a_);
  for (const auto& [path, content] :
       {std::pair{protocol_, scenario.protocol}, std::pair{temp_, scenario.temp},
        std::pair{backup_, scenario.backup},
        std::pair{drive_a_ / "NETZWACH.DAT", scenario.floppy}}) {
    if (content) {
      write_file(path, *content);
    }
  }
  const DiskImage start = image_of(dir_.path().string());

  NativeFileSystem real;
  FaultyFileSystem recorded(real);
  recorded.start_journal();
  Start cut_start(recorded, drive_a_);
  cut_start.run(cut_start.at(2005, 1, 11, 7, 55), 2);
  ASSERT_EQ(cut_start.error, 0) << cut_start.location();
  const std::vector<FileChange> journal = recorded.journal();
  const std::string before = scenario.protocol.value_or("");
  ASSERT_TRUE(file("NETZWACH.DAT").starts_with(before));
  const Expectations expect(before, file("NETZWACH.DAT").substr(before.size()), cut_start, journal,
                            start, temp_.string(), backup_.string());

  std::size_t states = 0;
  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    for (const DiskImage& image : states_after_cut(start, journal, cut)) {
      ++states;
      restore(dir_.path().string(), image);
      expect.check_cut_state(image, cut);
      FaultyFileSystem plain(real);
      Start next(plain, drive_a_);
      next.run(next.at(2005, 1, 20, 8, 0), 0);
      EXPECT_EQ(next.error, 0) << next.location();
      expect.check_next_protocol(file("NETZWACH.DAT"), cut);
      if (HasFailure()) {
        FAIL() << "cut before change " << cut << " of " << journal.size();
      }
    }
  }
  std::cout << "[ power cut ] " << scenario.name << ": " << journal.size() + 1 << " cut points, "
            << states << " states after a cut, each started again\n";
}

const std::string kStampLine = "01-10-2005 17:31\r\n";

INSTANTIATE_TEST_SUITE_P(Starts, PowerCut,
                         ::testing::Values(Scenario{"FirstStart", std::nullopt, std::nullopt,
                                                    std::nullopt, std::nullopt},
                                           Scenario{"Restart", kFirstStartRecord, kStampLine,
                                                    "01-10-2005 17:30\r\n", kFirstStartRecord},
                                           Scenario{"RestartFromTheBackup", kFirstStartRecord,
                                                    std::nullopt, kStampLine, kFirstStartRecord},
                                           Scenario{"ErrorRecord", kFirstStartRecord, std::nullopt,
                                                    std::nullopt, std::nullopt},
                                           Scenario{"TornRecord", long_protocol(), kStampLine,
                                                    "01-10-2005 17:30\r\n", long_protocol()}),
                         [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace netzwach::testing
