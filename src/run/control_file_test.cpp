#include "run/control_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_sequence.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

class ControlFileTest : public TestRun, public ::testing::Test {
 protected:
  void WriteControlFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    files.AddFile("/bbs/ECHOGRID.CFG", bytes);
  }

  std::vector<std::string> Entries() const {
    return {run.ControlEntries.begin(), run.ControlEntries.begin() + run.ControlEntryCount};
  }

  bool ScreenShows(const std::string& text) const {
    for (int row = 1; row <= run.screen.text.rows(); ++row) {
      if (Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ControlFileTest, KeepsKeyLinesUpperCasedAndStripped) {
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
  ReadControlFile(run);
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           "TNET=HUB.CFG",
                           "WILDMAIL=WIZ.CFG",
                           "GOMAIL=C:\\GOMAIL\\ /D",
                           "POSTLINK=P.CFG\t",
                           "TNET=CAF\x82.CFG",
                       }));
  EXPECT_TRUE(run.ErrorNotice.empty());
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ControlFileTest, ABarAnywhereEndsTheList) {
  WriteControlFile({"TNET=ONE.CFG", "TNET=TWO|.CFG", "TNET=THREE.CFG"});
  ReadControlFile(run);
  EXPECT_EQ(Entries(), std::vector<std::string>{"TNET=ONE.CFG"});
}

TEST_F(ControlFileTest, KeepsTheFirst101EntriesAndReadsNoFurther) {
  std::vector<std::string> lines;
  size_t end_of_101st = 0;
  for (int n = 0; n < 150; ++n) {
    lines.push_back("TNET=HUB" + std::to_string(n) + ".CFG");
    if (n < 101) end_of_101st += lines.back().size() + 2;
  }
  WriteControlFile(lines);
  files.FailReadAfter("/bbs/ECHOGRID.CFG", end_of_101st, ErrorKind::kMediaError);
  ReadControlFile(run);
  ASSERT_EQ(run.ControlEntryCount, 101);
  EXPECT_EQ(run.ControlEntries[0], "TNET=HUB0.CFG");
  EXPECT_EQ(run.ControlEntries[100], "TNET=HUB100.CFG");
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ControlFileTest, AFileWithoutEntriesGivesNone) {
  WriteControlFile({"; nothing here", "", "   "});
  ReadControlFile(run);
  EXPECT_EQ(run.ControlEntryCount, 0);
}

TEST_F(ControlFileTest, IsFoundAlongThePath) {
  files.AddFile("/etc/echogrid/echogrid.cfg", "TNET=HUB.CFG\r\n");
  host.environment = {"PATH=/usr/bin:/etc/echogrid"};
  ReadControlFile(run);
  EXPECT_EQ(Entries(), std::vector<std::string>{"TNET=HUB.CFG"});
  EXPECT_TRUE(run.ErrorNotice.empty());
}

TEST_F(ControlFileTest, AMissingControlFileEndsTheRun) {
  StartUp(run);
  run.screen.interactive = false;
  files.AddFile("/bbs/ECHOGRID.BAK", "TNET=HUB.CFG\r\n");
  int status = EndStatus([&] { ReadControlFile(run); });
  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(ScreenWords(run.ErrorNotice), "Unable to locate ECHOGRID.CFG");
  EXPECT_TRUE(ScreenShows("Unable to locate ECHOGRID.CFG"));
  std::string log = files.Contents("/bbs/ECHOGRID.ERR").value_or("");
  EXPECT_NE(log.find("Unable to locate ECHOGRID.CFG"), std::string::npos);
  EXPECT_EQ(run.ControlEntryCount, 0);
}

struct EntryCase {
  std::string entry;
  std::string file_name;
  int16_t d_switch;
  std::string display_name;
};

TEST_F(ControlFileTest, TakesEntriesApart) {
  const EntryCase cases[] = {
      {"TNET=C:\\T-NET\\HUB1.CFG /D", "C:\\T-NET\\HUB1.CFG", kTrue, "HUB1.CFG"},
      {"TNET=HUB1.CFG REMARK /DAY", "HUB1.CFG", kTrue, "HUB1.CFG"},
      {"TNET=HUB1.CFG/D", "HUB1.CFG", kTrue, "HUB1.CFG"},
      {"TNET=HUB1.CFG", "HUB1.CFG", kFalse, "HUB1.CFG"},
      {"TNET=/D", "/D", kFalse, "D"},
      {"TNET=/DHUB.CFG /D", "/DHUB.CFG", kFalse, "DHUB.CFG"},
      {"GOMAIL=C:\\GOMAIL\\", "C:\\GOMAIL\\", kFalse, "GOMAIL\\"},
      {"GOMAIL=\\", "\\", kFalse, "\\"},
      {"POSTLINK=C:\\\\PL.CFG", "C:\\\\PL.CFG", kFalse, "PL.CFG"},
      {"POSTLINK=/srv/pl/PL.CFG", "/srv/pl/PL.CFG", kFalse, "PL.CFG"},
      {"WILDMAIL= W.CFG", " W.CFG", kFalse, " W.CFG"},
      {"WILDMAIL= W.CFG OLD", " W.CFG OLD", kFalse, " W.CFG OLD"},
      {"WILDMAIL=W.CFG\tOLD", "W.CFG\tOLD", kFalse, "W.CFG\tOLD"},
  };
  for (const EntryCase& c : cases) {
    run.ControlEntries[0] = c.entry;
    ASSERT_TRUE(TakeEntryApart(run, 0)) << c.entry;
    EXPECT_EQ(run.HubFileName, c.file_name) << c.entry;
    EXPECT_EQ(run.DSwitch, c.d_switch) << c.entry;
    EXPECT_EQ(run.HubDisplayName, c.display_name) << c.entry;
  }
}

TEST_F(ControlFileTest, AnEntryWithNothingAfterItsKeyNamesNoFile) {
  run.HubFileName = "EARLIER.CFG";
  run.HubDisplayName = "EARLIER.CFG";
  run.DSwitch = kTrue;
  run.ControlEntries[3] = "WILDMAIL=";
  EXPECT_FALSE(TakeEntryApart(run, 3));
  EXPECT_EQ(run.HubFileName, "EARLIER.CFG");
  EXPECT_EQ(run.HubDisplayName, "EARLIER.CFG");
  EXPECT_EQ(run.DSwitch, kTrue);
}

TEST_F(ControlFileTest, ALowerCaseSwitchInTheFileCounts) {
  WriteControlFile({"tnet=c:\\t-net\\hub1.cfg /d"});
  ReadControlFile(run);
  ASSERT_EQ(run.ControlEntryCount, 1);
  ASSERT_TRUE(TakeEntryApart(run, 0));
  EXPECT_EQ(run.HubFileName, "C:\\T-NET\\HUB1.CFG");
  EXPECT_EQ(run.DSwitch, kTrue);
  EXPECT_EQ(run.HubDisplayName, "HUB1.CFG");
}

TEST_F(ControlFileTest, DispatchesATnetEntryToTheTnetReader) {
  PrepareConferences(2, {"GENERAL", "SYSOP"});
  files.AddFile("/bbs/TNET/HUB1.CFG", "CONF 1 = 1\r\nHUBNUM = 12\r\n");
  run.ControlEntries[0] = "TNET=TNET\\HUB1.CFG /D";
  ASSERT_TRUE(TakeEntryApart(run, 0));
  DispatchEntry(run, 0);
  EXPECT_EQ(RowOf(1).substr(50, 21), "  12    ............ ");
  EXPECT_EQ(RowOf(0).substr(50, 21), std::string(21, ' '));
}

}  // namespace
}  // namespace echogrid
