// The outputs kept off the run's files on the host's own file system, where a file can have
// two names: the report, the log and the claims table as a hard link to an input or to
// each other, and through a symbolic link to an input that does not exist yet. Each
// refused output leaves every file as it was, hard links still one file, and says why in
// one line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/fake_host.h"
#include "testing/bbs_files.h"
#include "testing/headless_run_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

namespace fs = std::filesystem;

constexpr char kRefused[] = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";

struct Link {
  bool hard;
  std::string name;    // made in the folder
  std::string target;  // a name in the folder
};

struct Case {
  std::string label;
  std::vector<std::pair<std::string, std::string>> old_files;  // written first
  std::vector<std::string> removed;                            // of the full BBS
  std::vector<Link> links;
  bool logged_failure;      // MAKEWILD.DAT gives no conference count: the log is written
  std::string claims_file;  // --claims FILE, when given
  std::string line;         // on standard error, the last line
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of the folder: a file's bytes, a symbolic link's target.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    entries[path.filename().string()] =
        fs::is_symlink(path) ? "-> " + fs::read_symlink(path).string() : Read(path);
  }
  return entries;
}

class OutputGuardPosixTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no temporary folder"; }

  void Prepare(const Case& c) {
    for (const auto& [name, bytes] : c.old_files) std::ofstream(folder_ / name) << bytes;
    for (const std::string& name : c.removed) fs::remove(folder_ / name);
    if (c.logged_failure) {
      std::ofstream(folder_ / "MAKEWILD.DAT", std::ios::binary)
          << MakewildBytes("TEST BBS", 0).str();
    }
    for (const Link& link : c.links) {
      if (link.hard) {
        fs::create_hard_link(folder_ / link.target, folder_ / link.name);
      } else {
        fs::create_symlink(link.target, folder_ / link.name);
      }
    }
  }

  // A headless run, with --claims FILE when the case gives one; returns its status.
  int RunCase(const Case& c) {
    if (c.claims_file.empty()) return HeadlessPosixRun(display_, {});
    return HeadlessPosixRun(display_, {"--claims", c.claims_file});
  }

  FullBbsInScratchFolder bbs_;  // the current folder for the test
  const fs::path& folder_ = bbs_.folder();
  FakeDisplay display_;
};

TEST_P(OutputGuardPosixTest, RefusesTheOutputAndLeavesEveryFileAsItWas) {
  const Case& c = GetParam();
  Prepare(c);
  std::map<std::string, std::string> before = Entries(folder_);
  EXPECT_EQ(RunCase(c), 1);

  ASSERT_FALSE(display_.diagnostics.empty());
  EXPECT_EQ(display_.diagnostics.back(), "echogrid: " + c.line);
  std::map<std::string, std::string> after = Entries(folder_);
  bool claims_refused = c.line.starts_with("cannot write the claims table");
  if (claims_refused) {
    EXPECT_NE(after["ECHOGRID.RPT"].find("CONFERENCE CROSS REFERENCE LIST"), std::string::npos);
    after.erase("ECHOGRID.RPT");
  } else {
    ASSERT_TRUE(display_.final_screen);
    EXPECT_NE(display_.final_screen->RowText(22).find(kRefused), std::string::npos)
        << display_.final_screen->RowText(22);
  }
  EXPECT_EQ(after, before);
  for (const Link& link : c.links) {
    if (link.hard) {
      EXPECT_TRUE(fs::equivalent(folder_ / link.name, folder_ / link.target)) << link.name;
    }
  }
}

const std::string kNothingWritten = "; nothing was written to it";

INSTANTIATE_TEST_SUITE_P(
    HardAndSymbolicLinks, OutputGuardPosixTest,
    testing::Values(
        Case{"report_a_hard_link_to_MAKEWILD_DAT",
             {},
             {},
             {{true, "ECHOGRID.RPT", "MAKEWILD.DAT"}},
             false,
             "",
             "cannot write \"ECHOGRID.RPT\": it is a file that this run reads" + kNothingWritten},
        Case{"report_a_hard_link_to_a_description_file",
             {},
             {},
             {{true, "ECHOGRID.RPT", "HUB.DAT"}},
             false,
             "",
             "cannot write \"ECHOGRID.RPT\": it is a file that this run reads" + kNothingWritten},
        Case{"report_a_hard_link_to_the_log",
             {{"ECHOGRID.ERR", "an old log\r\n"}},
             {},
             {{true, "ECHOGRID.RPT", "ECHOGRID.ERR"}},
             false,
             "",
             "cannot write \"ECHOGRID.RPT\": it is the error log" + kNothingWritten},
        Case{"report_a_link_to_a_missing_tomcat_cfg",
             {},
             {"TOMCAT.CFG"},
             {{false, "ECHOGRID.RPT", "tomcat.cfg"}},
             false,
             "",
             "cannot write \"ECHOGRID.RPT\": it is an input file of the program" + kNothingWritten},
        Case{"log_a_hard_link_to_ECHOGRID_CFG_not_yet_read",
             {},
             {},
             {{true, "ECHOGRID.ERR", "ECHOGRID.CFG"}},
             true,
             "",
             "cannot write \"ECHOGRID.ERR\": it is an input file of the program" + kNothingWritten},
        Case{"log_a_hard_link_to_the_report",
             {{"ECHOGRID.RPT", "an old report\r\n"}},
             {},
             {{true, "ECHOGRID.ERR", "ECHOGRID.RPT"}},
             true,
             "",
             "cannot write \"ECHOGRID.ERR\": it is the report" + kNothingWritten},
        Case{"claims_a_hard_link_to_a_hub_file",
             {},
             {},
             {{true, "TABLE.CSV", "GOMAIL.CFG"}},
             false,
             "TABLE.CSV",
             "cannot write the claims table to \"TABLE.CSV\": it is a file that this run reads"},
        Case{"claims_a_hard_link_to_the_report",
             {{"ECHOGRID.RPT", "an old report\r\n"}},
             {},
             {{true, "TABLE.CSV", "ECHOGRID.RPT"}},
             false,
             "TABLE.CSV",
             "cannot write \"ECHOGRID.RPT\": it is the claims table" + kNothingWritten},
        Case{"claims_onto_a_missing_TOMCAT_CFG",
             {},
             {"TOMCAT.CFG"},
             {},
             false,
             "TOMCAT.CFG",
             "cannot write the claims table to \"TOMCAT.CFG\": it is an input file of the "
             "program"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

}  // namespace
}  // namespace echogrid
