/*
 * Runs ReadTomcatNames against a prepared conference table and a TOMCAT.CFG built by the test,
 * then checks the rows, the progress line and the error notice it leaves. The table, console, run
 * settings and files belong to the fixture, so a test sets up the conferences and the file before
 * the call and looks at the same objects afterwards. The cases cover line syntax, cutting and
 * filling of names, a missing file, a failing read and a table without rows.
 */
#include "hubs/tomcat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime_error.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

// Spelled out here instead of taken from the constants ReadTomcatNames shows, so a changed wording
// on screen fails the tests.
constexpr char kReading[] = "Reading data from TOMCAT.CFG";
constexpr char kSkipping[] = "TOMCAT.CFG not found ... skipping";

class TomcatTest : public TestRun, public ::testing::Test {
 protected:
  // Every line gets a CR LF, the last one too.
  void AddTomcat(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    files.AddFile(path, bytes);
  }

  // Offset 33 counted from zero is column 34. The row must hold at least 33 characters, since
  // substr throws on a shorter one.
  std::string ShortNameOf(int conference) { return RowOf(conference).substr(33, 10); }

  // Appending 76 blanks before cutting gives exactly 76 characters for a text of any length:
  // "GENERAL" grows to 83 and is cut back.
  static std::string Padded(const std::string& text) {
    return (text + std::string(76, ' ')).substr(0, 76);
  }

  bool Row14Shows(const std::string& text) const { return Row(14).find(text) != std::string::npos; }
  int Row14Colour() const { return ForegroundAt(14, TextColumn(14)); }
};

TEST_F(TomcatTest, WritesShortNamesIntoTheirColumns) {
  PrepareConferences(6, {"GENERAL", "SYSOP", "", "FILES", "CHAT"});
  AddTomcat("/bbs/TOMCAT.CFG", {
                                   "[TOMCAT]",
                                   "SHORTNAME=0,GEN",
                                   "SHORTNAME = 1,   A Long Short Name",
                                   "  SHORTNAME =  2 ,TWO",
                                   "SHORTNAME=3,OLDNAME",
                                   "SHORTNAME=3,A",  // one character: ten blanks
                                   "SHORTNAME=4,FIRST",
                                   "SHORTNAME=4,SECOND",
                                   "SHORTNAME=5,LAST ONE",
                                   "SHORTNAME=6,HIGHEST",  // the highest takes none
                                   "SHORTNAME=7,ABOVE",
                                   "SHORTNAME=-1,NEGATIVE",
                                   "SHORTNAME=0",
                                   "SHORTNAME=,0,COMMA FIRST",
                                   "SHORTNAME=  ,BLANKS THEN COMMA",
                                   "SHORTNAME 0,NO EQUALS",
                                   "shortname=0,LOWER",
                                   "NAME=0,OTHER KEY",
                                   "SHORTNAME=1.5X,ROUNDED",
                               });
  ReadTomcatNames(console, table, run.MaxConference);
  // Several rejected lines after the first name conference 0 as well, so GEN surviving shows that
  // none of them wrote.
  EXPECT_EQ(ShortNameOf(0), "GEN       ");
  EXPECT_EQ(ShortNameOf(1), "A Long Sho");
  // TWO was written first, but the last line's number 1.5X is taken as 2 and replaces it.
  EXPECT_EQ(ShortNameOf(2), "ROUNDED   ");
  // A single character after the comma counts as an empty name, which still gets written and so
  // wipes OLDNAME.
  EXPECT_EQ(ShortNameOf(3), "          ");
  EXPECT_EQ(ShortNameOf(4), "SECOND    ");
  // The conference has no name of its own, so the row is 33 blanks, the 10-character field and 33
  // blanks, 76 in all.
  EXPECT_EQ(RowOf(5), std::string(33, ' ') + "LAST ONE  " + std::string(33, ' '));
  EXPECT_EQ(RowOf(6), std::string(76, ' '));
  std::string general = Padded("GENERAL");
  general.replace(33, 10, "GEN       ");
  EXPECT_EQ(RowOf(0), general);
  EXPECT_EQ(table.AnyCrossEcho, kFalse);
  EXPECT_EQ(files.open_count(), 0);
  EXPECT_TRUE(console.ErrorNotice.empty());
}

// The two characters needed after the comma are counted before leading blanks are dropped, so " X"
// gives X.
TEST_F(TomcatTest, AShortNameAfterTheCommaAndBlanks) {
  PrepareConferences(9, {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN"});
  AddTomcat("/bbs/TOMCAT.CFG", {
                                   "SHORTNAME=0,",
                                   "SHORTNAME=1, X",  // two characters: blanks skipped
                                   "SHORTNAME=2,AB",
                                   "SHORTNAME=3,  ",  // two blanks: an empty name
                                   "SHORTNAME=4,ONE TWO  ",
                                   "SHORTNAME=5,ELEVEN CHAR",
                                   "SHORTNAME=6 ,NUMBER BLANK",
                                   "SHORTNAME=7,A,B",
                               });
  ReadTomcatNames(console, table, run.MaxConference);
  EXPECT_EQ(ShortNameOf(0), "          ");
  EXPECT_EQ(ShortNameOf(1), "X         ");
  EXPECT_EQ(ShortNameOf(2), "AB        ");
  EXPECT_EQ(ShortNameOf(3), "          ");
  EXPECT_EQ(ShortNameOf(4), "ONE TWO   ");
  EXPECT_EQ(ShortNameOf(5), "ELEVEN CHA");
  EXPECT_EQ(ShortNameOf(6), "NUMBER BLA");
  // Only the first comma separates; later ones belong to the name.
  EXPECT_EQ(ShortNameOf(7), "A,B       ");
}

TEST_F(TomcatTest, ShowsTheReadingLineOnRow14) {
  PrepareConferences(3, {"GENERAL"});
  AddTomcat("/bbs/TOMCAT.CFG", {"SHORTNAME=0,GEN"});
  ReadTomcatNames(console, table, run.MaxConference);
  EXPECT_TRUE(Row14Shows(kReading));
  EXPECT_EQ(Row14Colour(), 11);
}

TEST_F(TomcatTest, ShowsTheRunningColourWhileTheFileIsRead) {
  PrepareConferences(3, {"GENERAL"});
  AddTomcat("/bbs/TOMCAT.CFG", {"SHORTNAME=0,GEN", "SHORTNAME=1,SYS"});
  files.FailReadAfter("/bbs/TOMCAT.CFG", 5, ErrorKind::kMediaError);
  // The exception leaves ReadTomcatNames before it repaints the row in the finished colour, which
  // keeps the running colour visible.
  EXPECT_THROW(ReadTomcatNames(console, table, run.MaxConference), RuntimeError);
  EXPECT_TRUE(Row14Shows(kReading));
  EXPECT_EQ(Row14Colour(), 14);  // colour 15 on a colour display
}

TEST_F(TomcatTest, AMissingFileIsSkipped) {
  PrepareConferences(3, {"GENERAL"});
  ReadTomcatNames(console, table, run.MaxConference);
  EXPECT_TRUE(Row14Shows(kSkipping));
  EXPECT_EQ(Row14Colour(), 11);
  EXPECT_EQ(RowOf(0), Padded("GENERAL"));
  // ReadTomcatNames clears the notice after the lookup, so an absent optional file leaves no error
  // behind.
  EXPECT_TRUE(console.ErrorNotice.empty());
}

TEST_F(TomcatTest, IsFoundAlongThePath) {
  PrepareConferences(3, {"GENERAL"});
  AddTomcat("/opt/tomcat/tomcat.cfg", {"SHORTNAME=0,GEN"});
  host.environment = {"PATH=/opt/tomcat"};
  ReadTomcatNames(console, table, run.MaxConference);
  EXPECT_TRUE(Row14Shows(kReading));
  EXPECT_EQ(ShortNameOf(0), "GEN       ");
  EXPECT_TRUE(console.ErrorNotice.empty());
}

TEST_F(TomcatTest, WithoutAnyRowTheLinesAreSkipped) {
  StartRun(console, run, table);
  // Lets conference 0 pass the range check, so the line gets as far as the row length check in
  // WriteShortName, which returns without storing.
  run.MaxConference = 3;
  AddTomcat("/bbs/TOMCAT.CFG", {"SHORTNAME=0,GEN"});
  ReadTomcatNames(console, table, run.MaxConference);
  // Compared whole because ShortNameOf would throw on an empty row.
  EXPECT_EQ(RowOf(0), "");
  EXPECT_EQ(files.open_count(), 0);
}

}  // namespace
}  // namespace echogrid
