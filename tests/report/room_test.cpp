#include "report/room.h"

#include <gtest/gtest.h>

#include <memory>

#include "report_support.h"

namespace netzwach::report {
namespace {

using testing::at;

const std::string kErrorLine =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!";

// A protocol from its first switch-on: each further entry is "OFF ON" (a restart record, two
// stamps) or "-" (an error record); the last switch-on stays open.
std::string protocol(const std::string& first_on, const std::vector<std::string>& restarts) {
  std::string text = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  " + first_on + "\r\n";
  for (const std::string& restart : restarts) {
    if (restart == "-") {
      text += kErrorLine + "\r\n";
    } else {
      text += "Aus: " + restart.substr(0, 16) + "\r\n\r\nAn:  " + restart.substr(17) + "\r\n";
    }
  }
  return text;
}

class RoomTest : public ::testing::Test {
 protected:
  void add(const std::string& bytes) {
    auto report = std::make_unique<FileReport>("pc" + std::to_string(reports_.size() + 1) + ".dat",
                                               settings_, rules_);
    testing::collect(*report, bytes);
    files_.push_back(report.get());
    reports_.push_back(std::move(report));
  }
  Room room(int together = 2) const { return find_room(files_, together); }

  BookSettings settings_;
  testing::SteadyRules rules_;
  std::vector<std::unique_ptr<FileReport>> reports_;
  std::vector<const FileReport*> files_;
};

TEST_F(RoomTest, ChainOfSwitchOffsEachWithinAMinuteOfTheOneBeforeIsOneCommonSwitchOff) {
  add(protocol("01-10-2005 08:00", {"01-10-2005 10:00 01-10-2005 11:00"}));
  add(protocol("01-10-2005 08:00", {"01-10-2005 10:01 01-10-2005 11:00"}));
  add(protocol("01-10-2005 08:00", {"01-10-2005 10:02 01-10-2005 11:00"}));
  // Two minutes after the last of the chain: alone.
  add(protocol("01-10-2005 08:00", {"01-10-2005 10:04 01-10-2005 11:00"}));
  const Room r = room();
  ASSERT_EQ(r.common.size(), 1U);
  EXPECT_EQ(r.common[0].first, at(2005, 1, 10, 10, 0));
  EXPECT_EQ(r.common[0].last, at(2005, 1, 10, 10, 2));
  EXPECT_EQ(r.common[0].machines, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(r.in_common, (std::vector<std::uint64_t>{1, 1, 1, 0}));
  ASSERT_EQ(r.alone[3].size(), 1U);
  EXPECT_EQ(r.alone[3][0], at(2005, 1, 10, 10, 4));
  EXPECT_TRUE(r.alone[0].empty());
}

TEST_F(RoomTest, HowManyMachinesMakeOneCountsMachinesNotSwitchOffs) {
  // The first machine is switched off twice within the minute: still one machine.
  add(protocol("01-10-2005 08:00",
               {"01-10-2005 17:00 01-10-2005 17:00", "01-10-2005 17:01 01-11-2005 08:00",
                "01-11-2005 17:00 01-12-2005 08:00"}));
  add(protocol("01-10-2005 08:00", {"01-11-2005 17:01 01-12-2005 08:00"}));
  add(protocol("01-10-2005 08:00", {"01-11-2005 17:00 01-12-2005 08:00"}));
  struct Case {
    int together;
    std::size_t common;
  };
  for (const Case c : {Case{2, 1}, Case{3, 1}, Case{4, 0}}) {
    const Room r = room(c.together);
    ASSERT_EQ(r.common.size(), c.common) << c.together;
    // Monday's two switch-offs of the one machine are alone in every case.
    EXPECT_EQ(r.alone[0].size(), c.common == 1 ? 2U : 3U) << c.together;
    if (c.common == 1) {
      EXPECT_EQ(r.common[0].machines, (std::vector<std::size_t>{0, 1, 2}));
      EXPECT_EQ(r.common[0].first, at(2005, 1, 11, 17, 0));
    }
  }
}

TEST_F(RoomTest, ChainOverMidnightIsOneAndAMidnightSwitchOffJoinsIt) {
  add(protocol("01-10-2005 08:00", {"01-10-2005 23:59 01-11-2005 08:00"}));
  add(protocol("01-10-2005 08:00", {"01-10-2005 24:00 01-11-2005 08:00"}));
  add(protocol("01-10-2005 08:00", {"01-11-2005 00:01 01-11-2005 08:00"}));
  const Room r = room();
  ASSERT_EQ(r.common.size(), 1U);
  EXPECT_EQ(r.common[0].first, at(2005, 1, 10, 23, 59));
  EXPECT_EQ(r.common[0].last, at(2005, 1, 11, 0, 1));
  EXPECT_EQ(r.common[0].machines.size(), 3U);
}

TEST_F(RoomTest, OtherMachinesRanOnWereOffOrAreNotKnown) {
  // Switched off together at 17:30.
  add(protocol("01-10-2005 08:00", {"01-10-2005 17:30 01-11-2005 08:00"}));
  add(protocol("01-10-2005 08:00", {"01-10-2005 17:30 01-11-2005 08:00"}));
  // Ran from 16:00 over midnight to 01:00.
  add(protocol("01-10-2005 16:00", {"01-11-2005 01:00 01-11-2005 08:00"}));
  // Off from 12:00 to 18:00.
  add(protocol("01-10-2005 08:00", {"01-10-2005 12:00 01-10-2005 18:00"}));
  // Switched on at 08:00; the next start found no switch-off minute.
  add(protocol("01-10-2005 08:00", {"-", "01-10-2005 20:00 01-11-2005 08:00"}));
  // Switched on at 17:00 and still on when the protocol was taken.
  add(protocol("01-10-2005 17:00", {}));
  // Its protocol begins the next day.
  add(protocol("01-11-2005 08:00", {}));
  const Room r = room();
  ASSERT_EQ(r.common.size(), 1U);
  const CommonSwitchOff& c = r.common[0];
  EXPECT_EQ(c.machines, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(c.ran_on, (std::vector<std::size_t>{2}));
  EXPECT_EQ(c.were_off, (std::vector<std::size_t>{3, 6}));
  EXPECT_EQ(c.unknown, (std::vector<std::size_t>{4, 5}));
}

TEST_F(RoomTest, SwitchOffsAreThoseTheDaySumsCount) {
  settings_.first_day = at(2005, 1, 11, 0, 0).day;
  // Monday's common switch-off lies before the range. On Tuesday the first machine's clock is
  // wrong at its second start (11:00 after 12:00): that period's minutes are not counted, its
  // switch-off is.
  add(protocol("01-10-2005 08:00",
               {"01-10-2005 17:00 01-11-2005 08:00", "01-11-2005 12:00 01-11-2005 11:00",
                "01-11-2005 17:00 01-12-2005 08:00"}));
  add(protocol("01-10-2005 08:00",
               {"01-10-2005 17:00 01-11-2005 08:00", "01-11-2005 17:01 01-12-2005 08:00"}));
  const Room r = room();
  ASSERT_EQ(r.common.size(), 1U);
  EXPECT_EQ(r.common[0].first, at(2005, 1, 11, 17, 0));
  EXPECT_EQ(r.common[0].last, at(2005, 1, 11, 17, 1));
  EXPECT_EQ(r.alone[0], (std::vector<LocalMinute>{at(2005, 1, 11, 12, 0)}));
  EXPECT_TRUE(r.alone[1].empty());
}

}  // namespace
}  // namespace netzwach::report
