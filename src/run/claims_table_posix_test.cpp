// The claims table on the host's own file system: it replaces its file as the report does,
// and a place where it cannot be written leaves nothing behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/fake_host.h"
#include "testing/claims_check.h"
#include "testing/headless_run_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

// Runs the program headless in a scratch folder that is also the current folder, so relative
// --claims names land there. Each test counts the folder's entries before a run and again after
// it: the report may add one, and a leftover temporary file would show as a second. The fake
// display keeps the diagnostics for the checks.
class ClaimsTablePosixTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no temporary folder"; }

  // A headless run with --claims FILE; returns its status.
  int RunWithClaims(const std::string& file) {
    return HeadlessPosixRun(display_, {"--claims", file});
  }

  // A file that cannot be opened reads as an empty string, not as an error.
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  FullBbsInScratchFolder bbs_;  // the current folder for the test
  // Refers into bbs_, so it must stay declared after it.
  const std::filesystem::path& folder_ = bbs_.folder();
  FakeDisplay display_;
};

TEST_F(ClaimsTablePosixTest, ReplacesAnOldFileWholeAndLeavesNoTemporaryFile) {
  std::ofstream(folder_ / "claims.csv") << "an old table";
  // The target is relative to the link's own folder. Writing through the link must change
  // claims.csv and keep the link.
  std::filesystem::create_symlink("claims.csv", folder_ / "link.csv");
  size_t entries = Entries().size();
  ASSERT_EQ(RunWithClaims("link.csv"), 0);
  std::string table = Read(folder_ / "claims.csv");
  EXPECT_EQ(ClaimsDisagreeWithReport(table, Read(folder_ / "ECHOGRID.RPT")),
            std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.csv"));
  EXPECT_EQ(Entries().size(), entries + 1);  // ECHOGRID.RPT, and nothing else
  EXPECT_TRUE(display_.diagnostics.empty());
}

TEST_F(ClaimsTablePosixTest, AFolderOrAMissingFolderIsSaidAndLeavesNothingBehind) {
  std::filesystem::create_directory(folder_ / "tables");
  for (std::string file : {"tables", "missing/claims.csv"}) {
    SCOPED_TRACE(file);
    // Without this the second pass would start with the first one's report, and the count below
    // would not grow by one.
    std::filesystem::remove(folder_ / "ECHOGRID.RPT");
    display_.diagnostics.clear();
    size_t entries = Entries().size();
    EXPECT_EQ(RunWithClaims(file), 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "ECHOGRID.RPT"));
    EXPECT_EQ(Entries().size(), entries + 1);
    // Entries() does not look into subfolders, so a leftover in here needs its own check.
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "tables"));
    ASSERT_EQ(display_.diagnostics.size(), 1u);
    // Stops before the reason, whose wording is not checked here.
    std::string wanted = "echogrid: cannot write the claims table to \"" + file + "\": ";
    EXPECT_TRUE(display_.diagnostics[0].starts_with(wanted)) << display_.diagnostics[0];
  }
}

}  // namespace
}  // namespace echogrid
