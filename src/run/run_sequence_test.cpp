/*
 * Runs the whole program through RunProgram on the files, screen, clock and environment of a
 * TestRun, then compares the exit status, screen rows, report and log. A test first puts files
 * under /bbs, by Bbs() for a working board or File() for single ones, then calls Run(), and only
 * after that reads Report(), Log() or t.Row(). The failure tests come first, then a table of
 * boards that reach their report, then the walk over the control file's entries and a sample board
 * of more than one page.
 */
#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/bbs_files.h"
#include "testing/sample_bbs.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

// The closing rule of a log entry, kept apart from the rest of the expected text so that the end
// of the log is checked too.
constexpr char kLogTail[] = "-----------------------\r\n";

// Ends every line with CR LF, the last one too, so the results can be joined as they are; no lines
// give an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A row of the frame's double line between two corner characters; column 80 stays blank.
std::string BorderRow(char left, char right) {
  // 1 + 77 + 1 + 1 characters make the 80 columns of a row, so the right corner is at index 78,
  // where the tests look for the frame's side.
  std::string row(1, left);
  row.append(77, '\xCD');
  row += right;
  row += ' ';
  return row;
}

// The first page header of a BBS called TEST BBS.
std::string FirstHeader() {
  // 36 blanks centre the eight letters of TEST BBS in 80 columns: (80 - 8) / 2 = 36. Another board
  // name needs another indent.
  return Lines({std::string(36, ' ') + "TEST BBS", "",
                "                   CONFERENCE CROSS REFERENCE LIST - Page 1 ", "",
                "CONF                                    TOMCAT         HUB        HUB  ",
                "NBR.         DESCRIPTION                 NAME         NUMBER  DESCRIPTION",
                std::string(77, '=')});
}

// GoogleTest makes a new fixture for each test, so t starts without the files, clock time and
// screen of the test before.
class RunSequenceTest : public ::testing::Test {
 protected:
  // Off by default; the tests that measure the waits on the clock turn it on again before Run().
  void SetUp() override { t.display.info.interactive = false; }

  // TEST BBS with conferences 0 to 4; conference 4 has no description.
  void Bbs(const std::vector<std::string>& control_lines) {
    // The count 5 goes with the five descriptions on the next line. The last one is empty, which
    // is why the expected reports stop at conference 3.
    t.files.AddFile("/bbs/MAKEWILD.DAT", MakewildBytes("TEST BBS", 5));
    t.files.AddFile("/bbs/CONFDESC.DAT",
                    ConfdescBytes({"Main Board", "General Chat", "Programming", "Ham Radio", ""}));
    // Without control lines this is an empty file, not a missing one; such a run has no entries
    // and still writes its report.
    t.files.AddFile("/bbs/ECHOGRID.CFG", Lines(control_lines));
  }
  void File(const std::string& name, const std::string& bytes) {
    t.files.AddFile("/bbs/" + name, bytes);
  }
  // Runs the program; the screen is then read as it stood before the final line feed.
  int Run() {
    // Passes neither claims nor a page, so the run writes no claims table or grid page and the
    // status is the one the program ended with.
    int status = RunProgram(t.console);
    t.ShowFinalScreen();
    return status;
  }
  std::string Report() { return t.files.Contents("/bbs/ECHOGRID.RPT").value_or("<none>"); }
  std::string Log() { return t.files.Contents("/bbs/ECHOGRID.ERR").value_or(""); }
  // The expected text for a report of one page: the header and then these lines, to be compared
  // with the whole file.
  std::string Report(const std::vector<std::string>& lines) { return FirstHeader() + Lines(lines); }

  TestRun t;
};

// MAKEWILD.DAT is the first file the steps look for, so an empty folder fails there, and the error
// goes through ErrorTrap to exit status 1.
TEST_F(RunSequenceTest, EmptyFolderEndsThroughTheErrorPath) {
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.Row(1), BorderRow('\xC9', '\xBB'));
  EXPECT_EQ(t.Row(25), BorderRow('\xC8', '\xBC'));
  for (int row = 2; row <= 24; ++row) {
    // Row 5 is the divider under the titles; it has corner characters of its own and is checked
    // below.
    if (row == 5) continue;
    EXPECT_EQ(t.Row(row)[0], '\xBA') << row;
    EXPECT_EQ(t.Row(row)[78], '\xBA') << row;
  }
  EXPECT_EQ(t.Row(2).substr(12, 55), kTitleLine1);
  EXPECT_EQ(t.Row(5), BorderRow('\xCC', '\xB9'));
  // Messages are centred by 40 - length / 2. The message has 29 characters, which gives 40 - 14 =
  // 26.
  EXPECT_EQ(t.TextColumn(20), 40 - 29 / 2);
  EXPECT_NE(t.Row(20).find("Unable to locate MAKEWILD.DAT"), std::string::npos);
  EXPECT_EQ(t.Row(22).substr(18, 43), ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  EXPECT_NE(t.Row(23).find(" Program will terminate in 5 seconds - or strike any key "),
            std::string::npos);
  // The rows of the progress lines. They are still blank because the file is located before the
  // first of them is shown.
  for (int row : {6, 8, 10, 12, 14, 16, 18}) EXPECT_EQ(t.TextColumn(row), 0) << row;
  EXPECT_EQ(t.display.bells, (std::vector<int>{660, 550}));
  EXPECT_EQ(Log(),
            "\r\n-----------------------\r\nError occurred at: 09:05:07 on 12-22-2026\r\n"
            " ++ ECode:  258\r\nUnable to locate MAKEWILD.DAT\r\n" +
                std::string(kLogTail));
  EXPECT_FALSE(t.files.Contents("/bbs/ECHOGRID.RPT"));
  ASSERT_TRUE(t.display.final_screen);
}

TEST_F(RunSequenceTest, TwoFailedRunsLeaveTwoEntries) {
  ASSERT_EQ(Run(), 1);
  std::string first = Log();
  // A second TestRun stands for a later start in the same folder: it gets the first log as its
  // file and has its own clock with the same start, so both entries carry the same time and the
  // log must be the first one twice.
  TestRun again;
  again.display.info.interactive = false;
  again.files.AddFile("/bbs/ECHOGRID.ERR", first);
  ASSERT_EQ(RunProgram(again.console), 1);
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

// Only MAKEWILD.DAT is needed: the count is refused before CONFDESC.DAT is read, but after the
// board name has been shown on row 6.
TEST_F(RunSequenceTest, UnusableConferenceCountStopsAfterTheName) {
  File("MAKEWILD.DAT", MakewildBytes("TEST BBS", 1001));
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(t.Row(6).find("TEST BBS"), std::string::npos);
  EXPECT_NE(t.Row(20).find("Unable to determine maximum conference number."), std::string::npos);
  EXPECT_NE(Log().find("\r\nUnable to determine maximum conference number.\r\n"),
            std::string::npos);
}

TEST_F(RunSequenceTest, MissingControlFile) {
  // MAKEWILD.DAT and CONFDESC.DAT are read before the control file, so both must be there, or the
  // run would end on one of them instead.
  Bbs({});
  t.files.Remove("/bbs/ECHOGRID.CFG");
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(t.Row(20).find("Unable to locate ECHOGRID.CFG"), std::string::npos);
  EXPECT_FALSE(t.files.Contents("/bbs/ECHOGRID.RPT"));
}

TEST_F(RunSequenceTest, NoEntriesStillWritesTheReport) {
  Bbs({"; nothing to read"});
  ASSERT_EQ(Run(), 0);
  // Row 16 belongs to the entries; a control file with nothing but a comment leaves it blank.
  EXPECT_EQ(t.TextColumn(16), 0);
  EXPECT_EQ(Report(),
            Report({"  0: Main Board", "  1: General Chat", "  2: Programming", "  3: Ham Radio"}));
  EXPECT_EQ(Log(), "");
  EXPECT_NE(t.Row(14).find("TOMCAT.CFG not found ... skipping"), std::string::npos);
  EXPECT_NE(t.Row(18).find("Writing output file:  ECHOGRID.RPT"), std::string::npos);
  // RunSteps shows this line in kRunningColour and again in kDoneColour once the report is
  // written; the colour left at the end is the second.
  EXPECT_EQ(t.ForegroundAt(18, t.TextColumn(18)), 11);
}

// Each CONF line is followed by its HUBNUM line; conferences 1 and 2 both belong to hub 12, which
// lets a case show how a repeated hub is reported.
const char kHubPairs[] = "CONF 1 = 1\r\nHUBNUM = 12\r\nCONF 2 = 2\r\nHUBNUM = 12\r\n";

std::string DescriptionFile(const std::vector<std::string>& pairs) {
  std::vector<std::string> lines(11, "; header");
  lines.insert(lines.end(), pairs.begin(), pairs.end());
  return Lines(lines);
}

// A BBS run to its report: the control file's lines, the files beside it (a name without a
// directory is in /bbs), the environment, and what the report and the screen show.
struct ReportCase {
  // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::vector<std::string> control_lines;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> environment;
  // Compared to the last character, without trailing blanks; the page header is added by Report().
  std::vector<std::string> conference_lines;
  std::vector<std::pair<int, std::string>> screen;  // a row and a text it shows
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// Some rules the cases fix: a hub's second conference shows dots in place of the description, as
// conference 2 does after conference 1 for hub 12. Without /d no description is shown for a TNET
// hub. When hubs 12 and 240 both claim conference 1, the report keeps 12, the first, and sets an
// asterisk. Claims on conference 999, which the board lacks, or on 4, which has no description,
// add no line and don't fail the run.
std::vector<ReportCase> ReportCases() {
  return {
      {"TnetAlone",
       {"TNET=HUB.CFG"},
       {{"HUB.CFG", kHubPairs}},
       {},
       {"  0: Main Board", "  1: General Chat                                        12",
        "  2: Programming                                         12", "  3: Ham Radio"},
       {}},
      {"TnetWithDescriptionsFromADosPath",
       {"tnet=c:\\tnet\\hub1.cfg /d"},
       {{"/drive_c/TNet/hub1.cfg", std::string(kHubPairs) + "CONF 3 = 3\r\nHUBNUM = 7\r\n"},
        {"/drive_c/TNet/Hub1.Dat",
         DescriptionFile({"12", "Lighthouse Net", "  7  ", "  Harborside Hub"})}},
       {"ECHOGRID_DRIVE_C=/drive_c"},
       {"  0: Main Board",
        "  1: General Chat                                        12   Lighthouse Net",
        "  2: Programming                                         12    ............",
        "  3: Ham Radio                                            7   Harborside Hub"},
       {{16, "    Processing file: HUB1.CFG    "}}},
      {"WildmailAlone",
       {"WILDMAIL=WMAIL.DAT"},
       {{"WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Chess", 2}, {"Lost", 4}})}},
       {},
       {"  0: Main Board", "  1: General Chat                                             QuillNet",
        "  2: Programming                                              Chess", "  3: Ham Radio"},
       {}},
      {"GomailAlone",
       {"GOMAIL=GOMAIL.CFG"},
       {{"GOMAIL.CFG", GomailBytes({{"10 chat", 1, 0}, {"22 code", 2, 1}})}},
       {},
       {"  0: Main Board", "  1: General Chat                                             CHAT",
        "  2: Programming", "  3: Ham Radio"},
       {}},
      {"PostlinkAlone",
       {"POSTLINK=PLINK.DAT"},
       {{"PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}, {"  lost  ", "999"}})}},
       {},
       {"  0: Main Board", "  1: General Chat", "  2: Programming",
        "  3: Ham Radio                                                USENET.RADIO"},
       {}},
      {"TomcatShortNames",
       {},
       {{"TOMCAT.CFG", Lines({"SHORTNAME = 1,GENCHAT", "SHORTNAME = 4,EMPTY"})}},
       {},
       {"  0: Main Board", "  1: General Chat                     GENCHAT", "  2: Programming",
        "  3: Ham Radio"},
       {{14, "Reading data from TOMCAT.CFG"}}},
      {"TnetWithoutSwitchThenWildmail",
       {"TNET=HUB.CFG", "WILDMAIL=WMAIL.DAT"},
       {{"HUB.CFG", kHubPairs}, {"WMAIL.DAT", WildmailBytes({{"QuillNet", 1}})}},
       {},
       {"  0: Main Board", "  1: General Chat                                        12   QuillNet",
        "  2: Programming                                         12", "  3: Ham Radio"},
       {}},
      {"WildmailThenTnetWithSwitch",
       {"WILDMAIL=WMAIL.DAT", "TNET=HUB.CFG /D"},
       {{"WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Radio", 3}})},
        {"HUB.CFG", kHubPairs},
        {"HUB.DAT", DescriptionFile({"12", "Lighthouse Net"})}},
       {},
       {"  0: Main Board",
        "  1: General Chat                                        12   Lighthouse Net",
        "  2: Programming                                         12    ............",
        "  3: Ham Radio                                                Radio"},
       {}},
      {"TwoTnetFilesClaimingOneConference",
       {"TNET=HUB1.CFG", "TNET=HUB2.CFG"},
       {{"HUB1.CFG", kHubPairs}, {"HUB2.CFG", "CONF 1 = 1\r\nHUBNUM = 240\r\n"}},
       {},
       {"  0: Main Board", "  1:*General Chat                                        12",
        "  2: Programming                                         12", "  3: Ham Radio"},
       {}},
      // A wildcard that matches one file reads it under its name on disk, upper-cased as
      // the DOS find services give it: its description file is found from that name.
      {"TnetWildcardMatchingOneFile",
       {"tnet=c:\\tnet\\h*.c?g /d"},
       {{"/drive_c/TNet/hub1.cfg", kHubPairs},
        {"/drive_c/TNet/Hub1.Dat", DescriptionFile({"12", "Lighthouse Net"})}},
       {"ECHOGRID_DRIVE_C=/drive_c"},
       {"  0: Main Board",
        "  1: General Chat                                        12   Lighthouse Net",
        "  2: Programming                                         12    ............",
        "  3: Ham Radio"},
       {{16, "    Processing file: H*.C?G    "}}},
      {"WildmailWildcardMatchingOneFile",
       {"WILDMAIL=W*.DAT"},
       {{"Wmail.dat", WildmailBytes({{"QuillNet", 1}})}},
       {},
       {"  0: Main Board", "  1: General Chat                                             QuillNet",
        "  2: Programming", "  3: Ham Radio"},
       {{16, "    Processing file: W*.DAT    "}}},
      {"GomailEmptyTagBeforeATag",
       {"GOMAIL=GOMAIL.CFG"},
       {{"GOMAIL.CFG", GomailBytes({{"CHAT ", 1, 0}, {"10 chat", 1, 0}})}},
       {},
       {"  0: Main Board", "  1: General Chat                                             CHAT",
        "  2: Programming", "  3: Ham Radio"},
       {}},
  };
}

// Takes the parameter through WithParamInterface because RunSequenceTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class RunSequenceReportTest : public RunSequenceTest,
                              public ::testing::WithParamInterface<ReportCase> {};

TEST_P(RunSequenceReportTest, WritesTheReport) {
  const ReportCase& c = GetParam();
  // Must be set before Run(): with ECHOGRID_DRIVE_C=/drive_c the DOS path c:\tnet\hub1.cfg leads
  // to /drive_c/TNet/hub1.cfg, whatever the case of the letters.
  t.host.environment = c.environment;
  Bbs(c.control_lines);
  for (const auto& [name, bytes] : c.files) {
    // A full path is used as it is, for files on a mapped drive; File() would put /bbs/ in front
    // of it. The name must not be empty.
    if (name.front() == '/') {
      t.files.AddFile(name, bytes);
    } else {
      File(name, bytes);
    }
  }
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Report(), Report(c.conference_lines));
  EXPECT_EQ(Log(), "");
  for (const auto& [row, text] : c.screen) {
    EXPECT_NE(t.Row(row).find(text), std::string::npos) << row << ": " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Bbs, RunSequenceReportTest, ::testing::ValuesIn(ReportCases()),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                           return info.param.name;
                         });

// One entry for each outcome of the file count: HUB.CFG matches one file and is processed,
// MISSING.DAT matches none and W*.DAT two, so both are skipped. The status stays 0, and neither
// One nor Two reaches the report.
TEST_F(RunSequenceTest, WalkShowsEveryEntryAndEndsWithTheLast) {
  t.display.info.interactive = true;
  Bbs({"TNET=HUB.CFG", "POSTLINK=MISSING.DAT", "WILDMAIL=W*.DAT"});
  File("HUB.CFG", kHubPairs);
  File("W1.DAT", WildmailBytes({{"One", 1}}));
  File("W2.DAT", WildmailBytes({{"Two", 2}}));
  double start = t.clock.seconds;
  ASSERT_EQ(Run(), 0);
  // Skipped entries wait as long as processed ones: 3 entries * 2 waits * 1 second = 6.
  EXPECT_NEAR(t.clock.seconds - start, 6.0, 0.5);  // two one-second waits per entry
  // All entries share row 16, so the last one stays. Its line has 31 characters and starts in
  // column 40 - 15 = 25, index 24.
  EXPECT_EQ(t.Row(16).substr(24, 31), "     Skipping  file: W*.DAT    ");
  EXPECT_EQ(t.ForegroundAt(16, 30), 11);
  EXPECT_EQ(
      Report(),
      Report({"  0: Main Board", "  1: General Chat                                        12",
              "  2: Programming                                         12", "  3: Ham Radio"}));
}

TEST_F(RunSequenceTest, EntryWithoutFileIsShownAsSkipped) {
  // With no file name there is nothing to display as one, so the skipping line repeats the control
  // line itself, and the run goes on to its report.
  Bbs({"WILDMAIL="});
  ASSERT_EQ(Run(), 0);
  EXPECT_NE(t.Row(16).find("     Skipping  file: WILDMAIL=    "), std::string::npos);
}

TEST_F(RunSequenceTest, SampleBbsGivesAPagedReportWithTheLegend) {
  for (const auto& [name, bytes] : SampleBbsFiles()) File(name, bytes);
  ASSERT_EQ(Run(), 0);
  std::string report = Report();
  EXPECT_EQ(report.substr(0, 31), std::string(29, ' ') + "TH");
  // The form feed stands on a line of its own between two pages.
  EXPECT_NE(report.find("\r\n\f\r\n\r\n"), std::string::npos);
  EXPECT_NE(
      report.find("   AN ASTERISK PRECEDING THE CONFERENCE NAME INDICATES THAT MORE THAN ONE"),
      std::string::npos);
  EXPECT_NE(report.find("Page 2 \r\n"), std::string::npos);
  size_t start = 0;
  // Each step moves past a CR LF, so the loop relies on the report's last line ending in one.
  while (start < report.size()) {
    size_t end = report.find("\r\n", start);
    std::string line = report.substr(start, end - start);
    // Picks out the conference lines: the number fills three columns, as in "  3:", which puts the
    // colon at index 3. The size is tested first so that shorter lines aren't indexed.
    if (line.size() > 3 && line[3] == ':') {
      EXPECT_NE(line.back(), ' ') << line;
    }
    start = end + 2;
  }
  // The asterisk takes the place of the blank after the colon, the mark that the legend explains.
  EXPECT_NE(report.find("  3:*Programming: C & C++"), std::string::npos);
}

}  // namespace
}  // namespace echogrid
