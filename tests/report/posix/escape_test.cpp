#include "report/escape.h"

#include <gtest/gtest.h>

#include "platform/posix/cp437_glyphs.h"
#include "report/cp437_text.h"
#include "report_support.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

using testing::run_program;

TEST(Escape, CellsAndMarkup) {
  struct Case {
    std::string in, html, json, csv;
  };
  for (const Case& c : {
           Case{"<b>&\"'", "&lt;b&gt;&amp;&quot;&#39;", "\\u003cb>&\\\"'", "\"<b>&\"\"'\""},
           Case{"=1+2", "=1+2", "=1+2", "'=1+2"},
           Case{"+4917", "+4917", "+4917", "'+4917"},
           Case{"-3", "-3", "-3", "'-3"},
           Case{"@SUMME(A1)", "@SUMME(A1)", "@SUMME(A1)", "'@SUMME(A1)"},
           Case{"\tx", "&#xFFFD;x", "\\u0009x", "'\tx"},
           Case{"\rx", "&#xFFFD;x", "\\u000dx", "\"'\rx\""},
           Case{"a;b", "a;b", "a;b", "\"a;b\""},
           Case{"\x1B[2J\\", "&#xFFFD;[2J\\", "\\u001b[2J\\\\", "\x1B[2J\\"},
           Case{"2005-01-10 07:58", "2005-01-10 07:58", "2005-01-10 07:58", "2005-01-10 07:58"},
       }) {
    EXPECT_EQ(html_escape(c.in), c.html) << c.in;
    EXPECT_EQ(json_escape(c.in), c.json) << c.in;
    EXPECT_EQ(csv_cell(c.in), c.csv) << c.in;
  }
}

TEST(Escape, ProtocolBytesShowAsTheirCodePage437Characters) {
  EXPECT_EQ(cp437_to_utf8("B\x81ro \x84\x94\x9A\xE1"), "Büro äöÜß");
  // Control bytes become the PC's glyphs, never themselves; 0x00 is a blank, as on its screen.
  EXPECT_EQ(cp437_to_utf8(std::string("\x1B[\x07\x00\x7F", 5)), "←[• ⌂");
  EXPECT_EQ(printable_name("a\x1B]0;x\x07\xFF\xC2\x9B.dat"), "a?]0;x???.dat");
  EXPECT_EQ(printable_name("Büro.dat"), "Büro.dat");
}

TEST(Escape, ReportShowsEveryByteAsTheProgramShowsItOnScreen) {
  const posix::GlyphTable screen = posix::make_cp437_glyphs("UTF-8");
  for (unsigned byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(byte))), screen[byte]) << byte;
  }
  EXPECT_EQ(screen[0], " ");
}

// Splits a ';' row as a spreadsheet does: quotes group, doubled quotes stand for one.
std::vector<std::string> csv_cells(const std::string& row) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c == '"' && quoted && i + 1 < row.size() && row[i + 1] == '"') {
      cells.back().push_back('"');
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

class HostileProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bytes =
        "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n"
        "Aus: <script>alert(1)</script>\r\n\r\nAn:  01-11-2005 07:55\r\n"
        "=HYPERLINK(\"http://x\")\r\n\x1B[2J\x1B]0;pwn\x07\x9B"
        "31m\r\n"
        "Aus: 01-11-2005 17:00\r\n\r\nAn:  01-12-2005 08:00\r\n";
    file_ = testing::write_in(dir_, name_, bytes);
  }
  netzwach::testing::TempDir dir_;
  std::string name_ = "=1+2;<img src=x>.dat";
  std::string file_;
};

TEST_F(HostileProtocol, TextHoldsNoControlByte) {
  const auto run = run_program({file_});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char c : run.out) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "byte " << int{byte};
  }
  EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);  // no C1 introducer either
  EXPECT_NE(run.out.find("←[2J←]0;pwn•¢31m"), std::string::npos) << run.out;
}

TEST_F(HostileProtocol, PageAndJsonEscapeEveryByte) {
  const auto html = run_program({"--html", (dir_ / "page.html").string(), file_});
  ASSERT_EQ(html.exit_code, 0) << html.err;
  const std::string page = netzwach::testing::read_file(dir_ / "page.html");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("=1+2;&lt;img src=x&gt;.dat"), std::string::npos);

  const auto json = run_program({"--json", file_});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  for (const char c : json.out) {
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
  }
  EXPECT_EQ(json.out.find("<script"), std::string::npos);
  EXPECT_NE(json.out.find("\\u003cscript>alert(1)\\u003c/script>"), std::string::npos);
  EXPECT_NE(json.out.find("=HYPERLINK(\\\"http://x\\\")"), std::string::npos);
}

TEST_F(HostileProtocol, NoCsvCellStartsAFormula) {
  const auto run = run_program({"--csv", name_}, dir_.path().string());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::size_t rows = 0;
  std::size_t start = 0;
  while (start < run.out.size()) {
    const std::size_t end = run.out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    for (const std::string& cell : csv_cells(run.out.substr(start, end - start))) {
      ASSERT_FALSE(cell.empty() ? false
                                : std::string("=+-@\t\r").find(cell[0]) != std::string::npos)
          << cell;
    }
    ++rows;
    start = end + 2;
  }
  EXPECT_EQ(rows, 4U);  // heading and three periods
  EXPECT_NE(run.out.find("\"'=1+2;<img src=x>.dat\";2005-01-10 07:58;"), std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace netzwach::report
