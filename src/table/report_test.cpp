/*
 * Checks the report byte for byte against text built here from the layout itself: a header of
 * seven lines, conference lines and page breaks. The fixture sets up a run with rows, WriteField
 * changes single columns through the table's own fetch and store, and Report writes the file and
 * reads it back from the run's files. The tests that loop over cases make a new TestRun for each
 * case instead, so rows, flags and an earlier report do not carry over.
 */
#include "table/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/conference_table.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string Header(int page, const std::string& first_line) {
  return Lines(
      {first_line, "",
       "                   CONFERENCE CROSS REFERENCE LIST - Page " + std::to_string(page) + " ",
       "", "CONF                                    TOMCAT         HUB        HUB  ",
       "NBR.         DESCRIPTION                 NAME         NUMBER  DESCRIPTION",
       std::string(77, '=')});
}

// 35 blanks are (80 - 10) / 2, which centres the ten characters of the name on a line of 80.
const std::string kNameLine = std::string(35, ' ') + "SAMPLE BBS";

// The legend comes before the form feed, so it belongs to the foot of the page that ends; the
// empty line after the form feed already stands at the top of the next page.
std::string Break(bool legend) {
  std::string bytes;
  if (legend) {
    bytes = Lines({"", "   AN ASTERISK PRECEDING THE CONFERENCE NAME INDICATES THAT MORE THAN ONE",
                   "      HUB ACCESSES THIS CONFERENCE.  WARNING: A CROSS-ECHO MAY RESULT!"});
  }
  return bytes + Lines({"\f", ""});
}

std::string Description(int conference) { return "Conference " + std::to_string(conference); }

// The lines of conferences first to last, each with description only and no mark.
std::string ConferenceLines(int first, int last) {
  // The number is right-aligned in three columns, so 7 gets two blanks in front. A number above
  // 999 would make 3 - size wrap round, so callers must stay at three digits.
  std::string bytes;
  for (int n = first; n <= last; ++n) {
    std::string number = std::to_string(n);
    bytes += Lines({std::string(3 - number.size(), ' ') + number + ": " + Description(n)});
  }
  return bytes;
}

class ReportTest : public TestRun, public testing::Test {
 protected:
  // Rows for conferences 0 to count - 1; the conferences up to max_conference have none.
  void Conferences(int count, int max_conference = 60) {
    std::vector<std::string> descriptions;
    for (int n = 0; n < count; ++n) descriptions.push_back(Description(n));
    PrepareConferences(max_conference, descriptions);
    run.BbsName = "SAMPLE BBS";
  }
  // Replaces the row's characters from the column on.
  void WriteField(int conference, int column, const std::string& text) {
    // The row goes through CurrentRow: fetched, changed in place and stored again. Columns count
    // from 1, hence the - 1, and replacing as many characters as the text has keeps the columns
    // behind it where they are.
    FetchRow(console, table, ElementOf(conference));
    table.CurrentRow.replace(column - 1, text.size(), text);
    StoreRow(console, table, ElementOf(conference));
  }
  std::string Report() {
    WriteReport(console, table, run.BbsName, run.MaxConference);
    EXPECT_EQ(console.text_files.open_count(), 0);
    return files.Contents("ECHOGRID.RPT").value_or("(no report)");
  }
};

TEST_F(ReportTest, SampleBbs) {
  PrepareConferences(2, {"Main Board", "General Chat", "Programming"});
  run.BbsName = "SAMPLE BBS";
  for (int conference : {1, 2}) WriteField(conference, 51, "  12");
  for (int conference : {1, 2}) WriteField(conference, 58, "Sample hub");
  WriteField(1, 34, "GENCHAT");
  WriteField(2, 34, "PROG");
  // The flag of a single conference gives its asterisk, and AnyCrossEcho gives the legend. The
  // legend is not expected here because it is written with a page break, and three lines need
  // none.
  table.CrossEchoFlags[1] = kTrue;
  table.AnyCrossEcho = kTrue;
  EXPECT_EQ(
      Report(),
      Header(1, kNameLine) +
          Lines({"  0: Main Board",
                 "  1:*General Chat                     GENCHAT            12   Sample hub",
                 "  2: Programming                      PROG               12   Sample hub"}));
}

TEST_F(ReportTest, NoRowsGiveTheFirstHeaderAlone) {
  // The earlier report is longer than a lone header, so bytes of it left behind would show in the
  // comparison.
  files.AddFile("/bbs/ECHOGRID.RPT", std::string(5000, 'x'));
  Conferences(0);
  EXPECT_EQ(Report(), Header(1, kNameLine));
}

TEST_F(ReportTest, PageHoldsAtMost47Lines) {
  struct Case {
    int lines;
    std::string expected;
  };
  // The break follows the 47th line at once and does not wait for a 48th: 47 lines already give a
  // second header with nothing under it, and 46 lines give no break at all.
  const Case cases[] = {
      {46, Header(1, kNameLine) + ConferenceLines(0, 45)},
      {47, Header(1, kNameLine) + ConferenceLines(0, 46) + Break(false) + Header(2, kNameLine)},
      {48, Header(1, kNameLine) + ConferenceLines(0, 46) + Break(false) + Header(2, kNameLine) +
               ConferenceLines(47, 47)},
  };
  for (const Case& c : cases) {
    TestRun test;
    std::vector<std::string> descriptions;
    for (int n = 0; n < c.lines; ++n) descriptions.push_back(Description(n));
    test.PrepareConferences(60, descriptions);
    test.run.BbsName = "SAMPLE BBS";
    WriteReport(test.console, test.table, test.run.BbsName, test.run.MaxConference);
    EXPECT_EQ(test.files.Contents("ECHOGRID.RPT").value_or(""), c.expected) << c.lines;
  }
}

TEST_F(ReportTest, BreakRightAfterTheLastConference) {
  Conferences(47, 46);
  EXPECT_EQ(Report(),
            Header(1, kNameLine) + ConferenceLines(0, 46) + Break(false) + Header(2, kNameLine));
}

TEST_F(ReportTest, LegendAtTheFootOfEveryPageButTheLast) {
  struct Case {
    int lines;
    int16_t any_cross_echo;
    std::string expected;
  };
  // The third case sets AnyCrossEcho to 1: a value that is not zero but is not kTrue gives no
  // legend. The last case has the flag but no break, so no legend either.
  const Case cases[] = {
      {48, kTrue,
       Header(1, kNameLine) + ConferenceLines(0, 46) + Break(true) + Header(2, kNameLine) +
           ConferenceLines(47, 47)},
      {47, kTrue,
       Header(1, kNameLine) + ConferenceLines(0, 46) + Break(true) + Header(2, kNameLine)},
      {48, 1,
       Header(1, kNameLine) + ConferenceLines(0, 46) + Break(false) + Header(2, kNameLine) +
           ConferenceLines(47, 47)},
      {46, kTrue, Header(1, kNameLine) + ConferenceLines(0, 45)},
  };
  for (const Case& c : cases) {
    TestRun test;
    std::vector<std::string> descriptions;
    for (int n = 0; n < c.lines; ++n) descriptions.push_back(Description(n));
    test.PrepareConferences(60, descriptions);
    test.run.BbsName = "SAMPLE BBS";
    test.table.AnyCrossEcho = c.any_cross_echo;
    WriteReport(test.console, test.table, test.run.BbsName, test.run.MaxConference);
    EXPECT_EQ(test.files.Contents("ECHOGRID.RPT").value_or(""), c.expected)
        << c.lines << " " << c.any_cross_echo;
  }
}

TEST_F(ReportTest, PageNumbersOfTwoDigits) {
  Conferences(9 * 47 + 1, 999);
  table.AnyCrossEcho = kTrue;
  std::string expected;
  // Nine full pages of 47 leave conference 423 alone on page 10. Page 9, for instance, holds 8 *
  // 47 = 376 to 9 * 47 - 1 = 422.
  for (int page = 1; page <= 9; ++page) {
    expected +=
        Header(page, kNameLine) + ConferenceLines((page - 1) * 47, page * 47 - 1) + Break(true);
  }
  expected += Header(10, kNameLine) + ConferenceLines(423, 423);
  std::string report = Report();
  EXPECT_EQ(report, expected);
  EXPECT_NE(report.find("LIST - Page 10 \r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n423: Conference 423\r\n"), std::string::npos);
}

TEST_F(ReportTest, FirstLineCentresTheName) {
  struct Case {
    std::string name;
    size_t blanks;
  };
  // The blanks are (80 - length) / 2 rounded down, so 29 and 30 characters both give 25, but never
  // fewer than one: 79 characters would give 0 and get 1. A name of 90 is written whole, not cut.
  const Case cases[] = {
      {"", 40},  {std::string(29, 'N'), 25}, {std::string(30, 'N'), 25},
      {"A", 39}, {std::string(79, 'L'), 1},  {std::string(90, 'L'), 1},
  };
  for (const Case& c : cases) {
    TestRun test;
    test.PrepareConferences(0, {});
    test.run.BbsName = c.name;
    WriteReport(test.console, test.table, test.run.BbsName, test.run.MaxConference);
    EXPECT_EQ(test.files.Contents("ECHOGRID.RPT").value_or(""),
              Header(1, std::string(c.blanks, ' ') + c.name))
        << c.name.size();
  }
}

TEST_F(ReportTest, ConferenceLines) {
  Conferences(14, 20);
  WriteField(0, 1, std::string(25, ' '));  // blank row: no line
  WriteField(1, 1, std::string(25, ' '));
  WriteField(1, 34, "GENCHAT");
  WriteField(12, 51, "  12");
  WriteField(12, 58, "Sample hub");
  table.CrossEchoFlags[2] = kTrue;
  table.CrossEchoFlags[3] = 1;  // only TRUE marks a cross-echo
  table.CrossEchoFlags[13] = kTrue;
  std::string report = Report();
  std::string lines = report.substr(Header(1, kNameLine).size());
  EXPECT_EQ(lines.substr(0, lines.find("  4:")), Lines({"  1: " + std::string(33, ' ') + "GENCHAT",
                                                        "  2:*Conference 2", "  3: Conference 3"}));
  // The description takes 13 columns and the number field starts at 51 with two blanks of its own,
  // so the digits stand at 53 and 39 blanks lie between.
  EXPECT_NE(lines.find("\r\n 12: Conference 12" + std::string(39, ' ') + "12   Sample hub\r\n"),
            std::string::npos);
  EXPECT_NE(lines.find("\r\n 13:*Conference 13\r\n"), std::string::npos);
  EXPECT_EQ(lines.find("  0:"), std::string::npos);
}

// The lines handed back are the report's conference lines, in its order, on both pages:
// each gives its line again as the report writes it.
TEST_F(ReportTest, HandsBackItsConferenceLines) {
  Conferences(50, 60);
  // Blanking conference 0 leaves 49 lines, 1 to 47 on the first page and 48 and 49 on the second,
  // so conference 7 is found at lines[6].
  WriteField(0, 1, std::string(25, ' '));
  WriteField(7, 34, "TRAINS");
  table.CrossEchoFlags[7] = kTrue;
  table.CrossEchoFlags[49] = kTrue;
  std::vector<ReportedConference> lines;
  WriteReport(console, table, run.BbsName, run.MaxConference, &lines);
  std::string report = files.Contents("ECHOGRID.RPT").value_or("");
  std::string written;
  for (const ReportedConference& line : lines) {
    std::string number = std::to_string(line.conference);
    written += std::string(3 - number.size(), ' ') + number + (line.cross_echo ? ":*" : ": ") +
               line.row + "\r\n";
  }
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines.front().conference, 1);
  EXPECT_EQ(lines[6].row, Description(7) + std::string(21, ' ') + "TRAINS");
  std::string page2 = Header(2, kNameLine);
  size_t break_at = report.find(Break(false));
  ASSERT_NE(break_at, std::string::npos);
  // Cuts the first header, the break and the second header out of the report; what remains must be
  // the conference lines alone, joined across the pages.
  EXPECT_EQ(report.substr(Header(1, kNameLine).size(), break_at - Header(1, kNameLine).size()) +
                report.substr(break_at + Break(false).size() + page2.size()),
            written);
}

// A byte of the data as the report shows it: a control byte but the tab as "?", every other
// byte as it is.
struct ShownByte {
  char byte;
  char shown;
};

std::vector<ShownByte> ShownBytes() {
  std::vector<ShownByte> bytes;
  for (int code = 0; code < 0x20; ++code) {
    bytes.push_back({static_cast<char>(code), code == '\t' ? '\t' : '?'});
  }
  bytes.push_back({'\x7F', '?'});
  // Bytes from 0x80 up are negative where char is signed; compared without a cast to unsigned they
  // would fall below 0x20 and turn into question marks.
  for (char high : {'\x80', '\xA0', '\xFF'}) bytes.push_back({high, high});
  return bytes;
}

// The byte in the BBS's name or in a column of conference 5's row (the description, the
// short name, the hub number, the hub description) of a report of two pages with the
// legend: each line and page stays as it is, with the byte in its place as it is shown.
TEST_F(ReportTest, AControlByteOfTheDataIsAQuestionMarkAndTheLayoutStays) {
  const int kColumns[] = {0, 1, 34, 51, 58, 71};  // 0: the BBS's name
  for (const ShownByte& c : ShownBytes()) {
    for (int column : kColumns) {
      SCOPED_TRACE(std::to_string(static_cast<unsigned char>(c.byte)) + " at " +
                   std::to_string(column));
      TestRun test;
      std::vector<std::string> descriptions;
      for (int n = 0; n < 48; ++n) descriptions.push_back(Description(n));
      test.PrepareConferences(60, descriptions);
      test.table.AnyCrossEcho = kTrue;
      test.run.BbsName = column == 0 ? std::string("SAMPLE") + c.byte + "BBS" : "SAMPLE BBS";
      std::string name_line =
          std::string(35, ' ') + "SAMPLE" + (column == 0 ? c.shown : ' ') + "BBS";
      std::string row = (Description(5) + std::string(76, ' ')).substr(0, 76);
      if (column > 0) {
        FetchRow(test.console, test.table, ElementOf(5));
        // The byte overwrites exactly one character, and row gets the shown form at the same
        // place. For byte 7 at column 34 the line becomes conference 5's description, 21 blanks
        // and a question mark.
        test.table.CurrentRow[static_cast<size_t>(column - 1)] = c.byte;
        StoreRow(test.console, test.table, ElementOf(5));
        row[static_cast<size_t>(column - 1)] = c.shown;
      }
      std::string line5 = "  5: " + row.substr(0, row.find_last_not_of(' ') + 1);
      std::string page1 = ConferenceLines(0, 46);
      // 17 is the length of the old line without its line end: five characters of number, colon
      // and blank, twelve of description. The line end is in the search text to match the whole
      // line, and stays.
      page1.replace(page1.find("  5: Conference 5\r\n"), 17, line5);
      WriteReport(test.console, test.table, test.run.BbsName, test.run.MaxConference);
      EXPECT_EQ(test.files.Contents("ECHOGRID.RPT").value_or(""),
                Header(1, name_line) + page1 + Break(true) + Header(2, name_line) +
                    ConferenceLines(47, 47));
    }
  }
}

}  // namespace
}  // namespace echogrid
