#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "report_support.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

using testing::fixture;
using testing::run_command;
using testing::run_program;

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::vector<std::string> browser(const netzwach::testing::TempDir& dir) {
  std::vector<std::string> argv = {find_on_path("chromium"),
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (dir / "profile").string()};
  if (geteuid() == 0) {
    argv.emplace_back("--no-sandbox");  // Chromium refuses to start its sandbox as root
  }
  return argv;
}

/// The page as headless Chromium has parsed and laid it out, serialised back from its DOM.
std::string rendered_dom(const std::string& page, const netzwach::testing::TempDir& dir) {
  std::vector<std::string> argv = browser(dir);
  argv.emplace_back("--dump-dom");
  argv.emplace_back("file://" + page);
  const auto run = run_command(argv, dir.path().string());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}

/// The top of the page as Chromium shows it in a window of the given size, as a PNG file.
void screenshot(const std::string& page, const netzwach::testing::TempDir& dir,
                const std::string& png, const std::string& size) {
  std::vector<std::string> argv = browser(dir);
  argv.emplace_back("--hide-scrollbars");
  argv.emplace_back("--window-size=" + size);
  argv.emplace_back("--screenshot=" + png);
  argv.emplace_back("file://" + page);
  const auto run = run_command(argv, dir.path().string());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::ifstream in(png, std::ios::binary);
  std::string magic(8, '\0');
  in.read(magic.data(), 8);
  EXPECT_EQ(magic, "\x89PNG\r\n\x1A\n") << png;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

struct Bars {
  std::size_t count = 0;
  std::set<std::string> periods;
};

Bars bars_in(const std::string& dom) {
  Bars bars;
  const std::string mark = "<rect class=\"bar ";
  for (std::size_t at = dom.find(mark); at != std::string::npos; at = dom.find(mark, at + 1)) {
    ++bars.count;
    const std::size_t key = dom.find("data-period=\"", at);
    const std::size_t end = dom.find('"', key + 13);
    bars.periods.insert(dom.substr(key + 13, end - key - 13));
  }
  return bars;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (find_on_path("chromium").empty()) {
      if (in_ci()) {
        FAIL() << "chromium is not installed (Debian package chromium)";
      }
      GTEST_SKIP() << "chromium is not installed";
    }
  }
  std::string page_for(const std::string& name) {
    const std::string file = testing::write_in(dir_, name, fixture(name));
    std::string page = (dir_ / (name + ".html")).string();
    const auto run = run_program({"--html", page, file});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return page;
  }
  netzwach::testing::TempDir dir_;
};

TEST_F(Browser, TimelineShowsOneBarPerPeriod) {
  const std::string dom = rendered_dom(page_for("worked_example.dat"), dir_);
  ASSERT_NE(dom.find("<svg class=\"zeitleiste\""), std::string::npos) << dom.substr(0, 2000);
  const Bars bars = bars_in(dom);
  EXPECT_EQ(bars.count, 4U);
  EXPECT_EQ(bars.periods, (std::set<std::string>{"1", "2", "3", "4"}));
  // Each of the unknown ends and the open end carries its mark.
  EXPECT_EQ(count_of(dom, "<text class=\"ende\""), 3U);
}

TEST_F(Browser, PeriodOverMidnightHasABarOnEachDayAndAnomaliesAreHighlighted) {
  const std::string dom = rendered_dom(page_for("damaged.dat"), dir_);
  const Bars bars = bars_in(dom);
  EXPECT_EQ(bars.periods.size(), 7U);
  EXPECT_EQ(bars.count, 8U);  // the period from 22:00 to 01:30 has one bar on each day
  EXPECT_NE(dom.find("class=\"bar uhr_falsch auffaellig\""), std::string::npos);
  EXPECT_NE(dom.find("<g class=\"tag auffaellig\">"), std::string::npos);
  EXPECT_NE(dom.find("<tr class=\"auffaellig\">"), std::string::npos);
}

// Four machines, three of them switched off within a minute of each other on the Monday. With
// REPORT_SCREENSHOT set to a file name, the top of the page is shot there as a PNG (the
// picture in the README).
TEST_F(Browser, RoomPageHasARowPerMachinePerDayAndMarksTheCommonSwitchOff) {
  const std::string page = (dir_ / "raum.html").string();
  const auto run =
      run_program({"--html", page, "raum/kasse1/NETZWACH.DAT", "raum/kasse2/NETZWACH.DAT",
                   "raum/lager/NETZWACH.DAT", "raum/buero/NETZWACH.DAT"},
                  REPORT_FIXTURES, {"TZ=Europe/Berlin"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string dom = rendered_dom(page, dir_);
  const std::size_t room = dom.find("<svg class=\"zeitleiste raum\"");
  ASSERT_NE(room, std::string::npos) << dom.substr(0, 2000);
  const std::string timeline = dom.substr(room, dom.find("</svg>", room) - room);
  EXPECT_EQ(count_of(timeline, "<text class=\"rechner\""), 4U * 3U);  // three days
  EXPECT_EQ(count_of(timeline, "<text class=\"datum\""), 3U);
  // One mark on each of the three machines' rows, all on the Monday.
  EXPECT_EQ(count_of(timeline, "<rect class=\"gemeinsam\""), 3U);
  EXPECT_EQ(count_of(timeline, "Gemeinsame Ausschaltung Mo 10.01.2005 17:30–17:32, Rechner 1–3"),
            3U);
  EXPECT_NE(dom.find("<td>Mo 10.01.2005</td><td>17:30–17:32</td><td>1–3</td><td>4</td>"),
            std::string::npos);
  if (const char* png = std::getenv("REPORT_SCREENSHOT")) {
    screenshot(page, dir_, png, "1040,760");
  }
}

}  // namespace
}  // namespace netzwach::report
