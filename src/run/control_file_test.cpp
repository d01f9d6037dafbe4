/*
 * Runs ReadControlFile over control files put into a test file system, and checks the entries it
 * gives, the diagnostics it prints and that no file stays open. A test first places the bytes of
 * ECHOGRID.CFG and then calls the reader, which locates the file itself and takes no text. The hub
 * files that entries name are mostly absent, since an entry is taken apart from its text alone.
 * The last test goes one step further: it hands an entry to DispatchEntry and reads the outcome
 * off the table's rows.
 */
#include "run/control_file.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "run/control_line.h"
#include "run/run_sequence.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

class ControlFileTest : public TestRun, public ::testing::Test {
 protected:
  // Ends each line with CR LF, the last one too, so a line takes up its length plus 2 bytes; the
  // test of the 101 entries counts on that.
  void WriteControlFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    files.AddFile("/bbs/ECHOGRID.CFG", bytes);
  }

  // The lines of the entries that ReadControlFile gives.
  std::vector<std::string> EntryLines() {
    // Reads the control file anew at each call, so the file must be in place before.
    std::vector<std::string> lines;
    for (const HubEntry& entry : ReadControlFile(console)) lines.push_back(entry.line);
    return lines;
  }

  // Screen rows count from 1, so the loop runs up to and including rows().
  bool ScreenShows(const std::string& text) const {
    for (int row = 1; row <= console.screen.text.rows(); ++row) {
      if (Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ControlFileTest, KeepsKeyLinesUpperCasedAndStripped) {
  // Only blanks are stripped from a line's ends. A leading tab therefore keeps the key from
  // beginning the line, and the entry is dropped, while the tab after P.CFG stays in the kept
  // text. The byte 0x82 passes through upper-casing unchanged.
  WriteControlFile({
      "  tnet=hub.cfg",
      "\tTNET=TAB.CFG",
      "TNET =BLANK.CFG",
      "REM TNET=REMARK.CFG",
      "",
      "OTHER=X.CFG",
      "WildMail=wiz.cfg   ",
      "gomail=c:\\gomail\\ /d",
      "POSTLINK=P.CFG\t",
      "tnet=caf\x82.cfg",
      "TNETX=NOT.CFG",
  });
  EXPECT_EQ(EntryLines(), (std::vector<std::string>{
                              "TNET=HUB.CFG",
                              "WILDMAIL=WIZ.CFG",
                              "GOMAIL=C:\\GOMAIL\\ /D",
                              "POSTLINK=P.CFG\t",
                              "TNET=CAF\x82.CFG",
                          }));
  EXPECT_TRUE(console.ErrorNotice.empty());
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ControlFileTest, ABarAnywhereEndsTheList) {
  // The bar is looked for before the key, so the line that holds it gives no entry either,
  // although it begins with "TNET=".
  WriteControlFile({"TNET=ONE.CFG", "TNET=TWO|.CFG", "TNET=THREE.CFG"});
  EXPECT_EQ(EntryLines(), std::vector<std::string>{"TNET=ONE.CFG"});
}

TEST_F(ControlFileTest, KeepsTheFirst101EntriesAndReadsNoFurther) {
  std::vector<std::string> lines;
  // The file offset just behind the 101st line, its CR LF included.
  size_t end_of_101st = 0;
  for (int n = 0; n < 150; ++n) {
    lines.push_back("TNET=HUB" + std::to_string(n) + ".CFG");
    if (n < 101) end_of_101st += lines.back().size() + 2;
  }
  WriteControlFile(lines);
  // Reading beyond the 101st line fails, so the test passes only if the reader stops as soon as it
  // holds kMaxControlEntries entries, without fetching another line to find out.
  files.FailReadAfter("/bbs/ECHOGRID.CFG", end_of_101st, ErrorKind::kMediaError);
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 101u);
  EXPECT_EQ(entries[0].line, "TNET=HUB0.CFG");
  EXPECT_EQ(entries[100].line, "TNET=HUB100.CFG");
  EXPECT_EQ(entries[100].line_number, 101);
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ControlFileTest, AFileWithoutEntriesGivesNone) {
  WriteControlFile({"; nothing here", "", "   "});
  EXPECT_EQ(EntryLines(), std::vector<std::string>{});
}

TEST_F(ControlFileTest, IsFoundAlongThePath) {
  // Nothing stands in /bbs here, so the second folder of PATH is the only way to the file. Its
  // lower-case name must match the upper-case one that the reader asks for.
  files.AddFile("/etc/echogrid/echogrid.cfg", "TNET=HUB.CFG\r\n");
  host.environment = {"PATH=/usr/bin:/etc/echogrid"};
  EXPECT_EQ(EntryLines(), std::vector<std::string>{"TNET=HUB.CFG"});
  EXPECT_TRUE(console.ErrorNotice.empty());
}

TEST_F(ControlFileTest, AMissingControlFileEndsTheRun) {
  StartUp(console, run, table);
  console.screen.interactive = false;
  // A file that shares only the base name must not be taken for the control file.
  files.AddFile("/bbs/ECHOGRID.BAK", "TNET=HUB.CFG\r\n");
  int status = EndStatus([&] { ReadControlFile(console); });
  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(ScreenWords(console.ErrorNotice), "Unable to locate ECHOGRID.CFG");
  EXPECT_TRUE(ScreenShows("Unable to locate ECHOGRID.CFG"));
  std::string log = files.Contents("/bbs/ECHOGRID.ERR").value_or("");
  EXPECT_NE(log.find("Unable to locate ECHOGRID.CFG"), std::string::npos);
}

// The line numbers count every line of the file, also those that are no entry, a line of
// many pieces once.
TEST_F(ControlFileTest, AnEntryKnowsItsLineInTheFile) {
  WriteControlFile({"; hubs", "", "TNET=A.CFG", "REM " + std::string(200000, 'X'), "\tTNET=TAB.CFG",
                    "GOMAIL=" + std::string(100000, 'G'), "POSTLINK=P.CFG"});
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].line_number, 3);
  EXPECT_EQ(entries[1].line_number, 6);
  EXPECT_EQ(entries[2].line_number, 7);
}

struct EntryCase {
  std::string entry;
  HubKind kind;
  std::string file_name;
  bool d_switch;
  std::string display_name;
};

TEST_F(ControlFileTest, TakesEntriesApart) {
  // The switch counts even inside "/DAY", but a value that begins with "/D" has none: there the
  // "/D" belongs to the name, also when a second one follows. A separator at the name's very end
  // does not start a new component, hence "GOMAIL\". A name that begins with a blank is not ended
  // by a later blank, and a tab never ends one.
  const EntryCase cases[] = {
      {"TNET=C:\\T-NET\\HUB1.CFG /D", HubKind::kTnet, "C:\\T-NET\\HUB1.CFG", true, "HUB1.CFG"},
      {"TNET=HUB1.CFG REMARK /DAY", HubKind::kTnet, "HUB1.CFG", true, "HUB1.CFG"},
      {"TNET=HUB1.CFG/D", HubKind::kTnet, "HUB1.CFG", true, "HUB1.CFG"},
      {"TNET=HUB1.CFG", HubKind::kTnet, "HUB1.CFG", false, "HUB1.CFG"},
      {"TNET=/D", HubKind::kTnet, "/D", false, "D"},
      {"TNET=/DHUB.CFG /D", HubKind::kTnet, "/DHUB.CFG", false, "DHUB.CFG"},
      {"GOMAIL=C:\\GOMAIL\\", HubKind::kGomail, "C:\\GOMAIL\\", false, "GOMAIL\\"},
      {"GOMAIL=\\", HubKind::kGomail, "\\", false, "\\"},
      {"POSTLINK=C:\\\\PL.CFG", HubKind::kPostlink, "C:\\\\PL.CFG", false, "PL.CFG"},
      {"POSTLINK=/SRV/PL/PL.CFG", HubKind::kPostlink, "/SRV/PL/PL.CFG", false, "PL.CFG"},
      {"WILDMAIL= W.CFG", HubKind::kWildmail, " W.CFG", false, " W.CFG"},
      {"WILDMAIL= W.CFG OLD", HubKind::kWildmail, " W.CFG OLD", false, " W.CFG OLD"},
      {"WILDMAIL=W.CFG\tOLD", HubKind::kWildmail, "W.CFG\tOLD", false, "W.CFG\tOLD"},
  };
  std::vector<std::string> lines;
  for (const EntryCase& c : cases) lines.push_back(c.entry);
  WriteControlFile(lines);
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), std::size(cases));
  for (size_t n = 0; n < entries.size(); ++n) {
    const EntryCase& c = cases[n];
    EXPECT_EQ(entries[n].line, c.entry);
    EXPECT_EQ(entries[n].kind, c.kind) << c.entry;
    EXPECT_EQ(entries[n].file_name, c.file_name) << c.entry;
    EXPECT_EQ(entries[n].d_switch, c.d_switch) << c.entry;
    EXPECT_EQ(entries[n].display_name, c.display_name) << c.entry;
    EXPECT_EQ(entries[n].line_number, static_cast<int>(n) + 1) << c.entry;
  }
}

// An entry keeps its line as written too, in its own case, for the diagnostics to quote.
TEST_F(ControlFileTest, AnEntryKeepsItsLineAsWritten) {
  // "gomail=" takes 7 of the 32768 characters kept, which leaves 32761 of the 40000 g's. Blanks
  // within the line survive; only those at its ends go.
  WriteControlFile({"  TNet=Hub1.Cfg /d   Lighthouse  ", "gomail=" + std::string(40000, 'g')});
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].written, "TNet=Hub1.Cfg /d   Lighthouse");
  EXPECT_EQ(entries[0].line, "TNET=HUB1.CFG /D   LIGHTHOUSE");
  EXPECT_EQ(entries[1].written, "gomail=" + std::string(kLongestControlLine - 7, 'g'));
}

// A line is quoted as written. A near-miss key is one letter changed, added or left out,
// or two neighbours swapped, with the key's first letter; a remark, a disabled entry, a
// word of other characters and an entry itself say nothing. One line per line of the file.
TEST_F(ControlFileTest, ANearMissKeyAsksForTheKeyMeant) {
  struct Case {
    std::string line;
    std::string said;  // after "ECHOGRID.CFG line N: ", empty for none
  };
  const std::string kNearMiss = " is not an entry; did you mean ";
  // TENT swaps two neighbours of TNET and TNEX changes one letter. NET and XTNET are also one edit
  // away, but begin with another letter; TNET2 holds a digit; GOMAILER is two edits off. "WILDMAIL
  // =" spells its key correctly, so it gets the reason it was ignored instead of a question. The
  // tab is quoted as "?".
  const std::vector<Case> cases = {
      {"wildmial=WMAIL.DAT", "\"wildmial=WMAIL.DAT\"" + kNearMiss + "WILDMAIL?"},
      {"TNT=HUB.CFG", "\"TNT=HUB.CFG\"" + kNearMiss + "TNET?"},
      {"GOMAILL=GO.CFG", "\"GOMAILL=GO.CFG\"" + kNearMiss + "GOMAIL?"},
      {"POSTLNK=P.DAT", "\"POSTLNK=P.DAT\"" + kNearMiss + "POSTLINK?"},
      {"TENT=HUB.CFG", "\"TENT=HUB.CFG\"" + kNearMiss + "TNET?"},
      {"TNEX=HUB.CFG", "\"TNEX=HUB.CFG\"" + kNearMiss + "TNET?"},
      {"  Postlinks = P.DAT", "\"Postlinks = P.DAT\"" + kNearMiss + "POSTLINK?"},
      {"WILDMIAL =X", "\"WILDMIAL =X\"" + kNearMiss + "WILDMAIL?"},
      {"\tTNT=HUB.CFG", "\"?TNT=HUB.CFG\"" + kNearMiss + "TNET?"},
      {"WILDMAIL = W.DAT",
       "\"WILDMAIL = W.DAT\" is not an entry and was ignored: a blank stands before its \"=\""},
      {";TNET=HUB.CFG", ""},
      {"REM TNET=HUB.CFG", ""},
      {"XTNET=HUB.CFG", ""},
      {"NET=HUB.CFG", ""},
      {"FIDO=HUB.CFG", ""},
      {"TNET2=HUB.CFG", ""},
      {"TNEET2=HUB.CFG", ""},
      {"TNT HUB.CFG", ""},
      {"TEN=HUB.CFG", ""},
      {"GOMAILER=GO.CFG", ""},
      {"; the hubs, see WILDMIAL= below", ""},
      {"TNET=HUB.CFG", ""},
  };
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  for (size_t n = 0; n < cases.size(); ++n) {
    lines.push_back(cases[n].line);
    if (cases[n].said.empty()) continue;
    // Silent cases take up a line of the file too, so the number comes from the case's index and
    // not from the count of messages.
    expected.push_back("echogrid: ECHOGRID.CFG line " + std::to_string(n + 1) + ": " +
                       cases[n].said);
  }
  WriteControlFile(lines);
  EXPECT_EQ(ReadControlFile(console).size(), 1u);
  // Comparing the whole list also proves the order and that the silent lines printed nothing.
  EXPECT_EQ(display.diagnostics, expected);
}

TEST_F(ControlFileTest, AnEntryWithNothingAfterItsKeyNamesNoFile) {
  // The key alone makes an entry. With no parts to split off, the file name and display name stay
  // empty and the switch off, and it is left to the caller to report it.
  WriteControlFile({"WILDMAIL="});
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, HubKind::kWildmail);
  EXPECT_EQ(entries[0].line, "WILDMAIL=");
  EXPECT_EQ(entries[0].file_name, "");
  EXPECT_EQ(entries[0].display_name, "");
  EXPECT_FALSE(entries[0].d_switch);
}

TEST_F(ControlFileTest, ALowerCaseSwitchInTheFileCounts) {
  WriteControlFile({"tnet=c:\\t-net\\hub1.cfg /d"});
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file_name, "C:\\T-NET\\HUB1.CFG");
  EXPECT_TRUE(entries[0].d_switch);
  EXPECT_EQ(entries[0].display_name, "HUB1.CFG");
}

TEST_F(ControlFileTest, DispatchesATnetEntryToTheTnetReader) {
  // The conferences are set up before the dispatch, because the reader writes into their rows. The
  // backslash in the entry leads to the file under /bbs/TNET.
  PrepareConferences(2, {"GENERAL", "SYSOP"});
  files.AddFile("/bbs/TNET/HUB1.CFG", "CONF 1 = 1\r\nHUBNUM = 12\r\n");
  WriteControlFile({"TNET=TNET\\HUB1.CFG /D"});
  std::vector<HubEntry> entries = ReadControlFile(console);
  ASSERT_EQ(entries.size(), 1u);
  DispatchEntry(console, run, table, entries[0]);
  EXPECT_EQ(RowOf(1).substr(50, 21), "  12    ............ ");
  // The hub file maps only conference 1, so the same columns of conference 0 must stay blank.
  EXPECT_EQ(RowOf(0).substr(50, 21), std::string(21, ' '));
}

}  // namespace
}  // namespace echogrid
