// The program's outputs in a folder that other users may write, run by root: links planted
// by another user under the names of the report, the log and the claims table, another
// user who swaps the report's temporary file while runs go on, and targets that are no
// file to write (a device, a folder, a write-protected report).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "testing/claims_check.h"
#include "testing/file_state_posix.h"
#include "testing/full_bbs.h"
#include "testing/program_start_posix.h"
#include "testing/root_tests_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

namespace fs = std::filesystem;

int RunProgram(const fs::path& folder, const ProgramStart& start = {}) {
  return WaitForProgram(StartProgramIn(ECHOGRID_PROGRAM, folder, start));
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in the folder that begin with ".": a temporary file left behind.
std::vector<std::string> HiddenNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".")) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

// A scratch folder that the second user can reach (mode 0755), holding the BBS's folder
// and, beside it, a folder of files outside the BBS that are root's alone (mode 0600).
class SharedFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty()) << "no temporary folder";
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    fs::create_directory(outside_);
  }
  // The BBS's folder, with the full BBS's files but those left out, and the mode given.
  fs::path Bbs(mode_t mode, const std::string& left_out = "") {
    fs::path folder = root_ / "bbs";
    fs::create_directory(folder);
    for (const auto& [name, file] : FullBbsFiles()) {
      if (name != left_out) Write(folder / name, file.bytes);
    }
    EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
    return folder;
  }
  fs::path Outside(const std::string& name, const std::string& bytes) {
    fs::path path = outside_ / name;
    Write(path, bytes);
    EXPECT_EQ(::chmod(path.c_str(), 0600), 0);
    return path;
  }
  // The report of a normal run of the full BBS.
  std::string Report() {
    fs::path folder = root_ / "reference";
    fs::create_directory(folder);
    for (const auto& [name, file] : FullBbsFiles()) Write(folder / name, file.bytes);
    EXPECT_EQ(RunProgram(folder), 0);
    std::string report = StateOf(folder / "ECHOGRID.RPT").bytes;
    fs::remove_all(folder);
    return report;
  }

  ScratchFolder scratch_;
  const fs::path& root_ = scratch_.path();
  const fs::path outside_ = root_ / "outside";
  const fs::path errors_ = root_ / "errors.txt";  // the runs' standard error
};

// An output named as a link: of another user's (nobody's), refused, or of the runner's,
// followed.
using PlantedLink = std::tuple<std::string, mode_t, bool>;  // output, folder mode, nobody's

class PlantedLinkTest : public SharedFolderTest, public testing::WithParamInterface<PlantedLink> {};

std::string PlantedLinkName(const testing::TestParamInfo<PlantedLink>& info) {
  auto [output, mode, nobodys] = info.param;
  std::string name = output == "claims.csv" ? "Claims" : output.substr(9);
  return name + (mode & S_ISVTX ? "InAStickyFolder" : "InAFolderForAll") +
         (nobodys ? "OwnedByAnotherUser" : "OwnedByTheRunner");
}

// The log is written by a run that fails (no MAKEWILD.DAT); the claims table by one asked
// for it. A refused output leaves the link and its target as they were and says why; a
// followed one leaves the link and writes its target.
TEST_P(PlantedLinkTest, IsRefusedWhenAnotherUsersAndFollowedWhenTheRunners) {
  auto [output, mode, nobodys] = GetParam();
  if (nobodys && !RunsAsRoot()) return CannotTest("another user's link needs root");
  bool log = output == "ECHOGRID.ERR";
  fs::path folder = Bbs(mode, log ? "MAKEWILD.DAT" : "");
  fs::path target = Outside("target", "root's own file\r\n");
  fs::path link = folder / output;
  fs::create_symlink(target, link);
  if (nobodys) {
    ASSERT_EQ(::fchownat(AT_FDCWD, link.c_str(), kNobody, kNogroup, AT_SYMLINK_NOFOLLOW), 0);
  }
  FileState link_before = StateOf(link);
  FileState target_before = StateOf(target);
  ProgramStart start;
  start.errors = errors_;
  if (output == "claims.csv") start.arguments = {"--claims", "claims.csv"};

  int status = RunProgram(folder, start);
  std::string errors = StateOf(errors_).bytes;
  EXPECT_EQ(StateOf(link), link_before);
  EXPECT_EQ(HiddenNames(folder), std::vector<std::string>{});
  EXPECT_EQ(HiddenNames(outside_), std::vector<std::string>{});
  FileState target_after = StateOf(target);
  if (nobodys) {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(target_after, target_before);
    EXPECT_NE(errors.find("\"" + output + "\": it is a symbolic link owned by user 65534"),
              std::string::npos)
        << errors;
    return;
  }
  EXPECT_EQ(status, log ? 1 : 0) << errors;
  EXPECT_EQ(target_after.mode, target_before.mode);
  EXPECT_EQ(target_after.owner, target_before.owner);
  if (log) {
    ASSERT_TRUE(target_after.bytes.starts_with(target_before.bytes));
    EXPECT_EQ(LogEntryBody(target_after.bytes.substr(target_before.bytes.size())),
              (std::vector<std::string>{" ++ ECode:  258", "Unable to locate MAKEWILD.DAT"}));
  } else if (output == "ECHOGRID.RPT") {
    EXPECT_EQ(target_after.bytes, Report());
  } else {
    EXPECT_EQ(ClaimsDisagreeWithReport(target_after.bytes, StateOf(folder / "ECHOGRID.RPT").bytes),
              std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PlantedLinkTest,
    testing::Combine(testing::Values("ECHOGRID.RPT", "ECHOGRID.ERR", "claims.csv"),
                     testing::Values(mode_t{01777}, mode_t{0777}), testing::Bool()),
    PlantedLinkName);

// The other user, looping until it is ended: every temporary file of the report that it
// finds in the folder is renamed away (to "taken.N") and a link to the outside file is
// planted under its name.
[[noreturn]] void TakeTemporaryFiles(const fs::path& folder, const fs::path& outside) {
  int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (long taken = 0; at >= 0;) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) break;
    while (const struct dirent* entry = ::readdir(listing)) {
      std::string name = entry->d_name;
      if (!name.starts_with(".ECHOGRID.RPT.") || entry->d_type == DT_LNK) continue;
      std::string away = "taken." + std::to_string(++taken);
      if (::renameat(at, name.c_str(), at, away.c_str()) == 0) {
        ::symlinkat(outside.c_str(), at, name.c_str());
      }
    }
    ::closedir(listing);
  }
  ::_exit(1);
}

// Runs of root's on the BBS in a folder that every user may write, not sticky, with an
// old report of nobody's, while nobody takes every temporary file of the report it can:
// no run writes, gives away or opens up a file outside the folder, and a run that ends
// normally leaves its whole report in the report's place.
TEST_F(SharedFolderTest, AnotherUserSwappingTheTemporaryFileReachesNoFileOutside) {
  if (!RunsAsRoot() || !CanBecomeNobody()) return CannotTest("needs root and user nobody");
  std::string new_report = Report();
  fs::path folder = Bbs(0777);
  fs::path report = folder / "ECHOGRID.RPT";
  Write(report, "old report\r\n");
  ASSERT_EQ(::chown(report.c_str(), kNobody, kNogroup), 0);
  fs::path secret = Outside("secret", "root's secret\r\n");
  Outside("other", "another file of root's\r\n");
  std::map<std::string, FileState> before = StatesBelow(root_, folder);

  pid_t attacker = ::fork();
  ASSERT_GE(attacker, 0);
  if (attacker == 0) {
    if (!BecomeNobody()) ::_exit(125);
    TakeTemporaryFiles(folder, secret);
  }
  int refused = 0;
  int reports_not_files = 0;
  auto started = std::chrono::steady_clock::now();
  for (int run = 0; run < 200; ++run) {
    int status = RunProgram(folder);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    if (status == 1) ++refused;
    if (status == 0) {
      EXPECT_EQ(StateOf(report).bytes, new_report) << "a normal run without its report";
    }
    if (!fs::is_regular_file(fs::symlink_status(report))) {
      ++reports_not_files;
      fs::remove(report);
      Write(report, "old report\r\n");
    }
  }
  auto took = std::chrono::steady_clock::now() - started;
  ::kill(attacker, SIGKILL);
  EXPECT_EQ(WaitForProgram(attacker), 128 + SIGKILL) << "the other user could not start";

  EXPECT_EQ(StatesBelow(root_, folder), before);
  int taken = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    taken += entry.path().filename().string().starts_with("taken.") ? 1 : 0;
  }
  RecordProperty("temporary_files_taken", taken);
  RecordProperty("runs_refused", refused);
  RecordProperty("reports_left_not_a_file", reports_not_files);
  RecordProperty(
      "milliseconds",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

// A report named as a link of the runner's to a device or to a folder is refused before a
// temporary file is made: none turns up in /dev (which root may write) or in the folder.
TEST_F(SharedFolderTest, AReportLinkedToADeviceOrAFolderIsRefusedAndNothingIsMade) {
  fs::path folder = Bbs(0755);
  fs::create_directory(root_ / "reports");
  for (const fs::path& target : {fs::path("/dev/null"), root_ / "reports"}) {
    SCOPED_TRACE(target);
    fs::remove(folder / "ECHOGRID.RPT");
    fs::create_symlink(target, folder / "ECHOGRID.RPT");
    ProgramStart start;
    start.errors = errors_;
    EXPECT_EQ(RunProgram(folder, start), 1);
    std::string errors = StateOf(errors_).bytes;
    EXPECT_NE(errors.find("\"ECHOGRID.RPT\": it is no regular file"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_symlink(folder / "ECHOGRID.RPT"));
    EXPECT_EQ(HiddenNames(folder), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(root_ / "reports"));
    for (const auto& entry : fs::directory_iterator("/dev")) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".null.")) << entry.path();
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

// A report with no write bit is write-protected for root too: the run ends with run-time
// error 70, says that the report is write-protected, and the report is as it was.
TEST_F(SharedFolderTest, AWriteProtectedReportIsRefusedWithRunTimeError70) {
  fs::path folder = Bbs(0755);
  fs::path report = folder / "ECHOGRID.RPT";
  Write(report, "old report\r\n");
  ASSERT_EQ(::chmod(report.c_str(), 0444), 0);
  FileState before = StateOf(report);
  ProgramStart start;
  start.errors = errors_;
  EXPECT_EQ(RunProgram(folder, start), 1);
  std::string errors = StateOf(errors_).bytes;
  EXPECT_EQ(errors,
            "echogrid: cannot write \"ECHOGRID.RPT\": it is write-protected: make it writable, "
            "or remove it; nothing was written to it\n");
  EXPECT_EQ(StateOf(report), before);
  EXPECT_EQ(HiddenNames(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace echogrid
