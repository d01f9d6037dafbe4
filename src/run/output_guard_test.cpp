// Whole runs over the full BBS whose report, log or claims table would land on a file of
// the run or of the next one: an input file by its name (also one that does not exist
// yet), through a symbolic link, or another output. Each refused output leaves every file
// as it was and says why in one line on standard error; a refused report or log ends the
// run as an output the system refuses does, a refused claims table only makes the status
// 1. (The same through hard links, on the host's own file system: output_guard_posix_test.)
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal_output.h"
#include "run/command_line.h"
#include "testing/full_bbs.h"

namespace echogrid {
namespace {

constexpr char kRefused[] = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
constexpr char kFifteenSeconds[] = "Program will terminate in 15 seconds - or strike any key";

enum class Output { kReport, kLog, kClaimsTable };

struct Case {
  std::string label;
  Output refused;
  std::string reason;                                           // the refusal, after "it "
  std::vector<std::string> control_lines = {};                  // replace ECHOGRID.CFG when given
  std::vector<std::string> removed = {};                        // files of /bbs taken away
  std::vector<std::pair<std::string, std::string>> links = {};  // in /bbs, to a target
  std::string claims_file = "";                                 // --claims FILE, when given
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

// The name of the refused output in its line on standard error.
std::string RefusedName(const Case& c) {
  switch (c.refused) {
    case Output::kReport:
      return "\"ECHOGRID.RPT\"";
    case Output::kLog:
      return "\"ECHOGRID.ERR\"";
    case Output::kClaimsTable:
      return "the claims table to \"" + c.claims_file + "\"";
  }
  return "";
}

std::string TextLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The full BBS changed as the case says. For a refused log, the first entry's file fails
// to open with too many files open: a failure that is logged, after the control file was
// read and before any entry's file was.
struct GuardedRun : FullBbsRun {
  GuardedRun(const Case& c, bool with_claims) {
    FakeFileSystem& files = t.files;
    if (!c.control_lines.empty()) files.AddFile("/bbs/ECHOGRID.CFG", TextLines(c.control_lines));
    for (const std::string& name : c.removed) files.Remove("/bbs/" + name);
    for (const auto& [name, target] : c.links) files.AddLink("/bbs/" + name, target);
    files.AddDirectory("/bbs/NETS");
    if (c.refused == Output::kLog) files.FailOpen("/bbs/HUB.CFG", ErrorKind::kTooManyOpenFiles);
    if (with_claims && !c.claims_file.empty()) {
      claims = PrepareRun(t.console, ParseCommandLine({"--claims", c.claims_file}));
    }
  }

  // Every regular file by path.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const std::string& path : t.files.FilePaths()) files[path] = *t.files.Contents(path);
    return files;
  }
};

class OutputGuardTest : public testing::TestWithParam<Case> {};

TEST_P(OutputGuardTest, RefusesTheOutputAndSaysWhy) {
  const Case& c = GetParam();
  GuardedRun bbs(c, true);
  std::map<std::string, std::string> before = bbs.Files();
  EXPECT_EQ(bbs.Run(), 1);

  const std::vector<std::string>& lines = bbs.t.display.diagnostics;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "echogrid: cannot write " + RefusedName(c) + ": it " + c.reason +
                (c.refused == Output::kClaimsTable ? "" : "; nothing was written to it"));
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    EXPECT_FALSE(lines[n].starts_with("echogrid: cannot write")) << lines[n];
  }
  if (c.refused == Output::kLog) {
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("(run-time error 67, too many files)"),
              std::string::npos)
        << "the failure that was to be logged: " << lines[lines.size() - 2];
  }

  // Nothing was written but the report beside a refused claims table, which is the
  // report of the same run without the table, and so is the screen.
  std::map<std::string, std::string> after = bbs.Files();
  if (c.refused == Output::kClaimsTable) {
    GuardedRun plain(c, false);
    ASSERT_EQ(plain.Run(), 0);
    EXPECT_EQ(after["/bbs/ECHOGRID.RPT"], plain.Report());
    after.erase("/bbs/ECHOGRID.RPT");
    EXPECT_EQ(ScreenDump(*bbs.t.display.final_screen), ScreenDump(*plain.t.display.final_screen));
  } else {
    EXPECT_NE(bbs.t.Row(22).find(kRefused), std::string::npos) << bbs.t.Row(22);
    EXPECT_NE(bbs.t.Row(23).find(kFifteenSeconds), std::string::npos) << bbs.t.Row(23);
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(bbs.t.files.open_count(), 0);
  EXPECT_EQ(bbs.t.files.places_held(), 0);
}

const std::string kReads = "is a file that this run reads";
const std::string kInput = "is an input file of the program";
const std::string kEntryFile = "is a file named by a control entry";

const std::vector<std::string> kMissingHub = {"TNET=HUB3.CFG", "WILDMAIL=WMAIL.DAT"};

std::vector<Case> ReportCases() {
  return {
      {"report_linked_to_MAKEWILD_DAT",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "MAKEWILD.DAT"}}},
      {"report_linked_to_CONFDESC_DAT",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "CONFDESC.DAT"}}},
      {"report_linked_to_ECHOGRID_CFG",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "ECHOGRID.CFG"}}},
      {"report_linked_to_TOMCAT_CFG",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "TOMCAT.CFG"}}},
      {"report_linked_to_a_missing_TOMCAT_CFG",
       Output::kReport,
       kInput,
       {},
       {"TOMCAT.CFG"},
       {{"ECHOGRID.RPT", "TOMCAT.CFG"}}},
      {"report_linked_to_an_entry_file",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "HUB.CFG"}}},
      {"report_linked_to_a_description_file",
       Output::kReport,
       kReads,
       {},
       {},
       {{"ECHOGRID.RPT", "/bbs/HUB.DAT"}}},
      {"report_named_by_an_entry",
       Output::kReport,
       kEntryFile,
       {"TNET=HUB.CFG /D", "WILDMAIL=echogrid.rpt"}},
      {"report_linked_to_a_missing_entry_file",
       Output::kReport,
       kEntryFile,
       kMissingHub,
       {},
       {{"ECHOGRID.RPT", "HUB3.CFG"}}},
      {"report_linked_to_a_missing_description_file",
       Output::kReport,
       kEntryFile,
       {},
       {"HUB.DAT"},
       {{"ECHOGRID.RPT", "HUB.DAT"}}},
      {"report_linked_to_the_description_file_of_a_wildcard_entry",
       Output::kReport,
       kEntryFile,
       {"TNET=HUB.C?G /D"},
       {"HUB.DAT"},
       {{"ECHOGRID.RPT", "HUB.DAT"}}},
      {"report_linked_to_the_log",
       Output::kReport,
       "is the error log",
       {},
       {},
       {{"ECHOGRID.RPT", "ECHOGRID.ERR"}}},
      {"report_where_the_claims_table_goes",
       Output::kReport,
       "is the claims table",
       {},
       {},
       {},
       "/bbs/ECHOGRID.RPT"},
  };
}

std::vector<Case> LogCases() {
  return {
      {"log_linked_to_MAKEWILD_DAT",
       Output::kLog,
       kReads,
       {},
       {},
       {{"ECHOGRID.ERR", "MAKEWILD.DAT"}}},
      {"log_linked_to_a_missing_TOMCAT_CFG",
       Output::kLog,
       kInput,
       {},
       {"TOMCAT.CFG"},
       {{"ECHOGRID.ERR", "TOMCAT.CFG"}}},
      {"log_named_by_an_entry",
       Output::kLog,
       kEntryFile,
       {"TNET=HUB.CFG /D", "GOMAIL=ECHOGRID.ERR"}},
      {"log_linked_to_a_description_file_not_yet_read",
       Output::kLog,
       kEntryFile,
       {},
       {},
       {{"ECHOGRID.ERR", "HUB.DAT"}}},
      {"log_linked_to_the_file_a_wildcard_entry_matches",
       Output::kLog,
       kEntryFile,
       {"TNET=HUB.CFG /D", "POSTLINK=PLIN?.DAT"},
       {},
       {{"ECHOGRID.ERR", "PLINK.DAT"}}},
      {"log_linked_to_the_report",
       Output::kLog,
       "is the report",
       {},
       {},
       {{"ECHOGRID.ERR", "ECHOGRID.RPT"}}},
      {"log_where_the_claims_table_goes",
       Output::kLog,
       "is the claims table",
       {},
       {},
       {},
       "/bbs/echogrid.err"},
  };
}

std::vector<Case> ClaimsCases() {
  return {
      {"claims_onto_MAKEWILD_DAT", Output::kClaimsTable, kReads, {}, {}, {}, "MAKEWILD.DAT"},
      {"claims_onto_CONFDESC_DAT_in_lower_case",
       Output::kClaimsTable,
       kInput,
       {},
       {},
       {},
       "confdesc.dat"},
      {"claims_onto_ECHOGRID_CFG", Output::kClaimsTable, kReads, {}, {}, {}, "./ECHOGRID.CFG"},
      {"claims_onto_a_missing_TOMCAT_CFG",
       Output::kClaimsTable,
       kInput,
       {},
       {"TOMCAT.CFG"},
       {},
       "TOMCAT.CFG"},
      {"claims_onto_an_entry_file", Output::kClaimsTable, kReads, {}, {}, {}, "HUB.CFG"},
      {"claims_onto_a_description_file", Output::kClaimsTable, kReads, {}, {}, {}, "/bbs/HUB.DAT"},
      {"claims_onto_a_missing_entry_file",
       Output::kClaimsTable,
       kEntryFile,
       kMissingHub,
       {},
       {},
       "HUB3.CFG"},
      {"claims_onto_a_missing_entry_file_in_a_folder",
       Output::kClaimsTable,
       kEntryFile,
       {"TNET=nets\\hub9.cfg"},
       {},
       {},
       "NETS/HUB9.CFG"},
      {"claims_onto_a_missing_description_file",
       Output::kClaimsTable,
       kEntryFile,
       {},
       {"HUB.DAT"},
       {},
       "hub.dat"},
      {"claims_through_a_link_to_TOMCAT_CFG",
       Output::kClaimsTable,
       kReads,
       {},
       {},
       {{"LINK.CSV", "TOMCAT.CFG"}},
       "LINK.CSV"},
      {"claims_through_a_link_to_the_report",
       Output::kClaimsTable,
       "is the report",
       {},
       {},
       {{"REPORT.LNK", "ECHOGRID.RPT"}},
       "REPORT.LNK"},
      {"claims_through_a_link_to_the_log",
       Output::kClaimsTable,
       "is the error log",
       {},
       {},
       {{"LOG.LNK", "ECHOGRID.ERR"}},
       "LOG.LNK"},
  };
}

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(Report, OutputGuardTest, testing::ValuesIn(ReportCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Log, OutputGuardTest, testing::ValuesIn(LogCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(ClaimsTable, OutputGuardTest, testing::ValuesIn(ClaimsCases()), CaseName);

// A file that the run neither reads nor names takes an output as usual: here one that a
// wildcard entry matches beside another, so that the entry is skipped.
TEST(OutputGuardTest, LeavesOtherFilesToTheOutputs) {
  Case c{"", Output::kClaimsTable, "", {"TNET=HUB.CFG /D", "GOMAIL=GOMAIL.*"}, {},
         {}, "GOMAIL.BAK"};
  GuardedRun bbs(c, true);
  bbs.t.files.AddFile("/bbs/GOMAIL.BAK", "another match");
  EXPECT_EQ(bbs.Run(), 0);
  EXPECT_TRUE(bbs.t.files.Contents("/bbs/GOMAIL.BAK")->starts_with("conference,"));
  ASSERT_EQ(bbs.t.display.diagnostics.size(), 1u);
  EXPECT_TRUE(bbs.t.display.diagnostics[0].starts_with("echogrid: ECHOGRID.CFG line 2: skipped"));
}

}  // namespace
}  // namespace echogrid
