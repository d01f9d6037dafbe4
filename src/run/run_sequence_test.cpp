#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/bbs_files.h"
#include "testing/sample_bbs.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

constexpr char kLogTail[] = "-----------------------\r\n";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A row of the frame's double line between two corner characters; column 80 stays blank.
std::string BorderRow(char left, char right) {
  std::string row(1, left);
  row.append(77, '\xCD');
  row += right;
  row += ' ';
  return row;
}

// The first page header of a BBS called TEST BBS.
std::string FirstHeader() {
  return Lines({std::string(36, ' ') + "TEST BBS", "",
                "                   CONFERENCE CROSS REFERENCE LIST - Page 1 ", "",
                "CONF                                    TOMCAT         HUB        HUB  ",
                "NBR.         DESCRIPTION                 NAME         NUMBER  DESCRIPTION",
                std::string(77, '=')});
}

class RunSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { t.display.info.interactive = false; }

  // TEST BBS with conferences 0 to 4; conference 4 has no description.
  void Bbs(const std::vector<std::string>& control_lines) {
    t.files.AddFile("/bbs/MAKEWILD.DAT", MakewildBytes("TEST BBS", 5));
    t.files.AddFile("/bbs/CONFDESC.DAT",
                    ConfdescBytes({"Main Board", "General Chat", "Programming", "Ham Radio", ""}));
    t.files.AddFile("/bbs/ECHOGRID.CFG", Lines(control_lines));
  }
  void File(const std::string& name, const std::string& bytes) {
    t.files.AddFile("/bbs/" + name, bytes);
  }
  // Runs the program; the screen is then read as it stood before the final line feed.
  int Run() {
    int status = RunProgram(t.run);
    t.ShowFinalScreen();
    return status;
  }
  std::string Report() { return t.files.Contents("/bbs/ECHOGRID.RPT").value_or("<none>"); }
  std::string Log() { return t.files.Contents("/bbs/ECHOGRID.ERR").value_or(""); }
  std::string Report(const std::vector<std::string>& lines) { return FirstHeader() + Lines(lines); }

  TestRun t;
};

TEST_F(RunSequenceTest, EmptyFolderEndsThroughTheErrorPath) {
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.Row(1), BorderRow('\xC9', '\xBB'));
  EXPECT_EQ(t.Row(25), BorderRow('\xC8', '\xBC'));
  for (int row = 2; row <= 24; ++row) {
    if (row == 5) continue;
    EXPECT_EQ(t.Row(row)[0], '\xBA') << row;
    EXPECT_EQ(t.Row(row)[78], '\xBA') << row;
  }
  EXPECT_EQ(t.Row(2).substr(12, 55), kTitleLine1);
  EXPECT_EQ(t.Row(5), BorderRow('\xCC', '\xB9'));
  EXPECT_EQ(t.TextColumn(20), 40 - 29 / 2);
  EXPECT_NE(t.Row(20).find("Unable to locate MAKEWILD.DAT"), std::string::npos);
  EXPECT_EQ(t.Row(22).substr(18, 43), ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  EXPECT_NE(t.Row(23).find(" Program will terminate in 5 seconds - or strike any key "),
            std::string::npos);
  for (int row : {6, 8, 10, 12, 14, 16, 18}) EXPECT_EQ(t.TextColumn(row), 0) << row;
  EXPECT_EQ(t.display.bells, (std::vector<int>{660, 550}));
  EXPECT_EQ(Log(), "\r\n-----------------------\r\nError occurred at: 09:05:07 on 12-22-2026\r\n"
                   " ++ ECode:  258\r\nUnable to locate MAKEWILD.DAT\r\n" +
                       std::string(kLogTail));
  EXPECT_FALSE(t.files.Contents("/bbs/ECHOGRID.RPT"));
  ASSERT_TRUE(t.display.final_screen);
}

TEST_F(RunSequenceTest, TwoFailedRunsLeaveTwoEntries) {
  ASSERT_EQ(Run(), 1);
  std::string first = Log();
  TestRun again;
  again.display.info.interactive = false;
  again.files.AddFile("/bbs/ECHOGRID.ERR", first);
  ASSERT_EQ(RunProgram(again.run), 1);
  EXPECT_EQ(again.files.Contents("/bbs/ECHOGRID.ERR"), first + first);
}

TEST_F(RunSequenceTest, ColourScreenOnATerminal) {
  t.display.info.interactive = true;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.ForegroundAt(1, 1), 11);
  EXPECT_EQ(t.BackgroundAt(1, 1), 1);
  EXPECT_EQ(t.BackgroundAt(12, 40), 1);
  // The 5-second wait ran on the clock.
  EXPECT_GT(t.clock.seconds - 12 * 3600.0, 4.5);
}

TEST_F(RunSequenceTest, MonochromeScreen) {
  t.display.info.monochrome = true;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.ForegroundAt(1, 1), 7);
  EXPECT_EQ(t.BackgroundAt(1, 1), 0);
}

TEST_F(RunSequenceTest, UnusableConferenceCountStopsAfterTheName) {
  File("MAKEWILD.DAT", MakewildBytes("TEST BBS", 1001));
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(t.Row(6).find("TEST BBS"), std::string::npos);
  EXPECT_NE(t.Row(20).find("Unable to determine maximum conference number."), std::string::npos);
  EXPECT_NE(Log().find("\r\nUnable to determine maximum conference number.\r\n"),
            std::string::npos);
}

TEST_F(RunSequenceTest, MissingControlFile) {
  Bbs({});
  t.files.Remove("/bbs/ECHOGRID.CFG");
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(t.Row(20).find("Unable to locate ECHOGRID.CFG"), std::string::npos);
  EXPECT_FALSE(t.files.Contents("/bbs/ECHOGRID.RPT"));
}

TEST_F(RunSequenceTest, NoEntriesStillWritesTheReport) {
  Bbs({"; nothing to read"});
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(t.TextColumn(16), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board", "  1: General Chat", "  2: Programming",
                              "  3: Ham Radio"}));
  EXPECT_EQ(Log(), "");
  EXPECT_NE(t.Row(14).find("TOMCAT.CFG not found ... skipping"), std::string::npos);
  EXPECT_NE(t.Row(18).find("Writing output file:  ECHOGRID.RPT"), std::string::npos);
  EXPECT_EQ(t.ForegroundAt(18, t.TextColumn(18)), 11);
}

const char kHubPairs[] = "CONF 1 = 1\r\nHUBNUM = 12\r\nCONF 2 = 2\r\nHUBNUM = 12\r\n";

std::string DescriptionFile(const std::vector<std::string>& pairs) {
  std::vector<std::string> lines(11, "; header");
  lines.insert(lines.end(), pairs.begin(), pairs.end());
  return Lines(lines);
}

TEST_F(RunSequenceTest, TnetAlone) {
  Bbs({"TNET=HUB.CFG"});
  File("HUB.CFG", kHubPairs);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                        12",
                              "  2: Programming                                         12",
                              "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, TnetWithDescriptionsFromADosPath) {
  t.host.environment = {"ECHOGRID_DRIVE_C=/drive_c"};
  Bbs({"tnet=c:\\tnet\\hub1.cfg /d"});
  t.files.AddFile("/drive_c/TNet/hub1.cfg", std::string(kHubPairs) + "CONF 3 = 3\r\nHUBNUM = 7\r\n");
  t.files.AddFile("/drive_c/TNet/Hub1.Dat",
                  DescriptionFile({"12", "Lighthouse Net", "  7  ", "  Harborside Hub"}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                        12   Lighthouse Net",
                              "  2: Programming                                         12    ............",
                              "  3: Ham Radio                                            7   Harborside Hub"}));
  EXPECT_NE(t.Row(16).find("    Processing file: HUB1.CFG    "), std::string::npos);
}

TEST_F(RunSequenceTest, WildmailAlone) {
  Bbs({"WILDMAIL=WMAIL.DAT"});
  File("WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Chess", 2}, {"Lost", 4}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                             QuillNet",
                              "  2: Programming                                              Chess",
                              "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, GomailAlone) {
  Bbs({"GOMAIL=GOMAIL.CFG"});
  File("GOMAIL.CFG", GomailBytes({{"10 chat", 1, 0}, {"22 code", 2, 1}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                             CHAT",
                              "  2: Programming", "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, PostlinkAlone) {
  Bbs({"POSTLINK=PLINK.DAT"});
  File("PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}, {"  lost  ", "999"}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board", "  1: General Chat", "  2: Programming",
                              "  3: Ham Radio                                                USENET.RADIO"}));
}

TEST_F(RunSequenceTest, TomcatShortNames) {
  Bbs({});
  File("TOMCAT.CFG", Lines({"SHORTNAME = 1,GENCHAT", "SHORTNAME = 4,EMPTY"}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board", "  1: General Chat                     GENCHAT",
                              "  2: Programming", "  3: Ham Radio"}));
  EXPECT_NE(t.Row(14).find("Reading data from TOMCAT.CFG"), std::string::npos);
}

TEST_F(RunSequenceTest, TnetWithoutSwitchThenWildmail) {
  Bbs({"TNET=HUB.CFG", "WILDMAIL=WMAIL.DAT"});
  File("HUB.CFG", kHubPairs);
  File("WMAIL.DAT", WildmailBytes({{"QuillNet", 1}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                        12   QuillNet",
                              "  2: Programming                                         12",
                              "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, WildmailThenTnetWithSwitch) {
  Bbs({"WILDMAIL=WMAIL.DAT", "TNET=HUB.CFG /D"});
  File("WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Radio", 3}}));
  File("HUB.CFG", kHubPairs);
  File("HUB.DAT", DescriptionFile({"12", "Lighthouse Net"}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                        12   Lighthouse Net",
                              "  2: Programming                                         12    ............",
                              "  3: Ham Radio                                                Radio"}));
}

TEST_F(RunSequenceTest, TwoTnetFilesClaimingOneConference) {
  Bbs({"TNET=HUB1.CFG", "TNET=HUB2.CFG"});
  File("HUB1.CFG", kHubPairs);
  File("HUB2.CFG", "CONF 1 = 1\r\nHUBNUM = 240\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1:*General Chat                                        12",
                              "  2: Programming                                         12",
                              "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, GomailEmptyTagBeforeATag) {
  Bbs({"GOMAIL=GOMAIL.CFG"});
  File("GOMAIL.CFG", GomailBytes({{"CHAT ", 1, 0}, {"10 chat", 1, 0}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                             CHAT",
                              "  2: Programming", "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, WalkShowsEveryEntryAndEndsWithTheLast) {
  t.display.info.interactive = true;
  Bbs({"TNET=HUB.CFG", "POSTLINK=MISSING.DAT", "WILDMAIL=W*.DAT"});
  File("HUB.CFG", kHubPairs);
  File("W1.DAT", WildmailBytes({{"One", 1}}));
  File("W2.DAT", WildmailBytes({{"Two", 2}}));
  double start = t.clock.seconds;
  ASSERT_EQ(Run(), 0);
  EXPECT_NEAR(t.clock.seconds - start, 6.0, 0.5);  // two one-second waits per entry
  EXPECT_EQ(t.Row(16).substr(24, 31), "     Skipping  file: W*.DAT    ");
  EXPECT_EQ(t.ForegroundAt(16, 30), 11);
  EXPECT_EQ(Report(), Report({"  0: Main Board",
                              "  1: General Chat                                        12",
                              "  2: Programming                                         12",
                              "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, EntryWithoutFileIsShownAsSkipped) {
  Bbs({"WILDMAIL="});
  ASSERT_EQ(Run(), 0);
  EXPECT_NE(t.Row(16).find("     Skipping  file: WILDMAIL=    "), std::string::npos);
}

TEST_F(RunSequenceTest, SampleBbsGivesAPagedReportWithTheLegend) {
  for (const auto& [name, bytes] : SampleBbsFiles()) File(name, bytes);
  ASSERT_EQ(Run(), 0);
  std::string report = Report();
  EXPECT_EQ(report.substr(0, 31), std::string(29, ' ') + "TH");
  EXPECT_NE(report.find("\r\n\f\r\n\r\n"), std::string::npos);
  EXPECT_NE(report.find("   AN ASTERISK PRECEDING THE CONFERENCE NAME INDICATES THAT MORE THAN ONE"),
            std::string::npos);
  EXPECT_NE(report.find("Page 2 \r\n"), std::string::npos);
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find("\r\n", start);
    std::string line = report.substr(start, end - start);
    if (line.size() > 3 && line[3] == ':') {
      EXPECT_NE(line.back(), ' ') << line;
    }
    start = end + 2;
  }
  EXPECT_NE(report.find("  3:*Programming: C & C++"), std::string::npos);
}

}  // namespace
}  // namespace echogrid
