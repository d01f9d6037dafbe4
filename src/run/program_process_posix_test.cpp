// The program as a process of its own, headless, in a folder of the host's file system:
// the report replaced whole (a full disk, signals at random moments, links named
// ECHOGRID.RPT), log entries of runs that fail at once or on a full disk, and data that
// may only be read (another owner's read-only files, a read-only mount).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/full_bbs.h"
#include "testing/large_bbs.h"
#include "testing/program_start_posix.h"
#include "testing/root_tests_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, in order.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

pid_t StartProgram(const fs::path& folder, const ProgramStart& start = {}) {
  return StartProgramIn(ECHOGRID_PROGRAM, folder, start);
}

int RunProgram(const fs::path& folder, const ProgramStart& start = {}) {
  return WaitForProgram(StartProgram(folder, start));
}

class ProgramProcessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(root_.empty()) << "no temporary folder"; }
  // A folder below the root holding the BBS's files.
  fs::path Bbs(const std::string& name, const std::map<std::string, std::string>& files) {
    fs::path folder = root_ / name;
    fs::create_directories(folder);
    for (const auto& [file, bytes] : files) Write(folder / file, bytes);
    return folder;
  }
  static std::map<std::string, std::string> Full() {
    std::map<std::string, std::string> files;
    for (const auto& [name, file] : FullBbsFiles()) files[name] = file.bytes;
    return files;
  }
  // The report of a normal run of the BBS, made in a folder of its own.
  std::string ReportOf(const std::map<std::string, std::string>& files) {
    fs::path folder = Bbs("reference", files);
    EXPECT_EQ(RunProgram(folder), 0);
    std::string report = Read(folder / "ECHOGRID.RPT");
    fs::remove_all(folder);
    return report;
  }

  ScratchFolder scratch_;
  const fs::path& root_ = scratch_.path();
};

// A report that is an input under another name is refused: the run ends as when the
// report cannot be opened, and the input is left as it was.
TEST_F(ProgramProcessTest, AnInputHardLinkedAsTheReportIsRefusedAndLeftAsItWas) {
  std::map<std::string, std::string> files = Full();
  fs::path folder = Bbs("bbs", files);
  fs::create_hard_link(folder / "TOMCAT.CFG", folder / "ECHOGRID.RPT");
  ASSERT_EQ(RunProgram(folder), 1);
  EXPECT_EQ(Read(folder / "TOMCAT.CFG"), files["TOMCAT.CFG"]);
  EXPECT_EQ(Read(folder / "ECHOGRID.RPT"), files["TOMCAT.CFG"]);
  EXPECT_FALSE(fs::exists(folder / "ECHOGRID.ERR"));
}

TEST_F(ProgramProcessTest, AReportLinkedToAnotherFolderStaysALinkToTheNewReport) {
  std::map<std::string, std::string> files = Full();
  std::string report = ReportOf(files);
  fs::path folder = Bbs("bbs", files);
  fs::create_directory(root_ / "reports");
  Write(root_ / "reports" / "bbs.rpt", "old report\r\n");
  fs::create_symlink("../reports/bbs.rpt", folder / "ECHOGRID.RPT");
  ASSERT_EQ(RunProgram(folder), 0);
  EXPECT_TRUE(fs::is_symlink(folder / "ECHOGRID.RPT"));
  EXPECT_EQ(Read(root_ / "reports" / "bbs.rpt"), report);
  EXPECT_EQ(Names(root_ / "reports"), std::vector<std::string>{"bbs.rpt"});
  for (const auto& [name, bytes] : files) EXPECT_EQ(Read(folder / name), bytes) << name;
}

// Signals at random moments of runs on the largest BBS: the report is the old one or the
// whole new one, and no temporary file is left. Half of the moments fall in the last
// quarter of a run, where the report is written.
TEST_F(ProgramProcessTest, ASignalAtAnyMomentLeavesTheOldReportOrTheWholeNewOne) {
  std::map<std::string, std::string> files = LargeBbsFiles(26);
  std::string report = ReportOf(files);
  ASSERT_GT(report.size(), 50000u);
  fs::path folder = Bbs("bbs", files);
  std::string old_report = report.substr(0, report.size() / 2) + "\r\nOLD\r\n";
  Write(folder / "ECHOGRID.RPT", old_report);
  std::vector<std::string> names = Names(folder);

  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProgram(folder), 0);
  auto run_time = std::chrono::steady_clock::now() - started;
  std::mt19937 random(12);
  std::uniform_real_distribution<double> moment(0.0, 1.0);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  int kept_old = 0;
  int ended_new = 0;
  for (int run = 0; run < 120; ++run) {
    SCOPED_TRACE(run);
    Write(folder / "ECHOGRID.RPT", old_report);
    double at = run % 2 == 0 ? moment(random) : 0.75 + 0.35 * moment(random);
    pid_t child = StartProgram(folder);
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(run_time) *
                                at);
    ::kill(child, signals[run % 3]);
    int status = WaitForProgram(child);
    std::string now = Read(folder / "ECHOGRID.RPT");
    if (now == old_report) {
      ++kept_old;
      EXPECT_EQ(status, 128 + signals[run % 3]);
    } else {
      ++ended_new;
      EXPECT_EQ(now, report) << "a report that is neither the old nor the new one";
    }
    ASSERT_EQ(Names(folder), names) << "a file left behind";
  }
  EXPECT_GT(kept_old, 0);
  RecordProperty("old_reports_kept", kept_old);
  RecordProperty("new_reports", ended_new);
}

// Data that the run may only read: every file read-only and, when the tests run as root,
// owned by root while the program runs as nobody, who may write only the folder.
TEST_F(ProgramProcessTest, ReadOnlyDataOfAnotherOwnerGivesANormalRun) {
  std::map<std::string, std::string> files = Full();
  std::string report = ReportOf(files);
  fs::path folder = Bbs("bbs", files);
  for (const auto& [name, bytes] : files) {
    ASSERT_EQ(::chmod((folder / name).c_str(), 0444), 0) << name;
  }
  ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ProgramStart start;
  start.as_nobody = RunsAsRoot();
  if (!start.as_nobody) RecordProperty("note", "not root: the files are the test's own");
  ASSERT_EQ(RunProgram(folder, start), 0);
  EXPECT_EQ(Read(folder / "ECHOGRID.RPT"), report);
  EXPECT_FALSE(fs::exists(folder / "ECHOGRID.ERR"));
  struct stat status;
  ASSERT_EQ(::stat((folder / "ECHOGRID.RPT").c_str(), &status), 0);
  if (start.as_nobody) {
    EXPECT_EQ(status.st_uid, kNobody);
  }
}

// Starts the runs all at one moment, each let go by its byte on one pipe, and gives their
// exit statuses.
std::vector<int> RunAtOnce(const fs::path& folder, int runs) {
  int go[2];
  if (::pipe2(go, O_CLOEXEC) != 0) return {};
  ProgramStart start;
  start.go = go[0];
  std::vector<pid_t> started;
  for (int run = 0; run < runs; ++run) started.push_back(StartProgram(folder, start));
  std::string bytes(static_cast<size_t>(runs), 'g');
  ssize_t let_go = ::write(go[1], bytes.data(), bytes.size());
  ::close(go[0]);
  ::close(go[1]);
  std::vector<int> statuses;
  for (pid_t run : started) statuses.push_back(WaitForProgram(run));
  if (let_go != runs) statuses.push_back(-1);
  return statuses;
}

// The log entry of a run that finds no MAKEWILD.DAT.
const std::regex kMissingDataEntry(
    "\r\n-{23}\r\nError occurred at: \\d\\d:\\d\\d:\\d\\d on \\d\\d-\\d\\d-\\d{4}\r\n"
    " \\+\\+ ECode:  258\r\nUnable to locate MAKEWILD\\.DAT\r\n-{23}\r\n");

// How many whole entries the log holds one after the other; it fails the test at the first
// byte that begins no whole entry.
int WholeEntries(const std::string& log) {
  int entries = 0;
  size_t at = 0;
  for (auto match = std::sregex_iterator(log.begin(), log.end(), kMissingDataEntry);
       match != std::sregex_iterator() && static_cast<size_t>(match->position()) == at; ++match) {
    ++entries;
    at += static_cast<size_t>(match->length());
  }
  EXPECT_EQ(at, log.size()) << "a torn entry at byte " << at << ": " << log.substr(at, 200);
  return entries;
}

// Failing runs that append to one log at the same moment each leave one whole entry: the
// first fifty make the log between them, the next fifty append to it.
TEST_F(ProgramProcessTest, FiftyRunsFailingAtOnceLeaveFiftyWholeLogEntries) {
  fs::path folder = Bbs("empty", {});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(RunAtOnce(folder, 50), std::vector<int>(50, 1));
    EXPECT_EQ(WholeEntries(Read(folder / "ECHOGRID.ERR")), 50 * round);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"ECHOGRID.ERR"});
  }
}

// A tmpfs of its own: root only.
class FullDiskTest : public ProgramProcessTest {
 protected:
  void SetUp() override {
    ProgramProcessTest::SetUp();
    if (!RunsAsRoot()) return CannotTest("mounting a tmpfs needs root");
    disk_ = root_ / "disk";
    fs::create_directory(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=8m") != 0) {
      return CannotTest(std::string("no tmpfs could be mounted: ") + std::strerror(errno));
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    ProgramProcessTest::TearDown();
  }
  // Fills the disk up to the bytes left free.
  void FillLeaving(size_t free_bytes) {
    fs::path filler = disk_ / "FILLER";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'f');
    off_t written = 0;
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
      written += static_cast<off_t>(block.size());
    }
    ASSERT_EQ(::ftruncate(fd, written - static_cast<off_t>(free_bytes)), 0);
    ::close(fd);
  }

  fs::path disk_;
  bool mounted_ = false;
};

// The BBS's files lie elsewhere, linked into the small disk, which holds the old report
// and has 16 KiB free: the new report of the largest BBS (some 88 KB) does not fit.
TEST_F(FullDiskTest, TheOldReportStaysWholeAndTheErrorIsShownAndLogged) {
  std::map<std::string, std::string> files = LargeBbsFiles(26);
  std::string report = ReportOf(files);
  fs::path data = Bbs("data", files);
  for (const auto& [name, bytes] : files) fs::create_symlink(data / name, disk_ / name);
  std::string old_report = report.substr(0, report.size() / 2) + "\r\nOLD\r\n";
  Write(disk_ / "ECHOGRID.RPT", old_report);
  FillLeaving(16384);
  std::vector<std::string> names = Names(disk_);

  EXPECT_EQ(RunProgram(disk_), 1);
  EXPECT_EQ(Read(disk_ / "ECHOGRID.RPT"), old_report);
  names.push_back("ECHOGRID.ERR");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(disk_), names);
  EXPECT_EQ(LogEntryBody(Read(disk_ / "ECHOGRID.ERR")),
            std::vector<std::string>{" ++ TRACEBACK: 61"});
}

// A run that fails (no MAKEWILD.DAT) on a full disk: of its log entry only a part fits in
// what is left of the log's last page, so its write falls short. The old log of 4,000 bytes
// stays as it was, with no part of the entry; without an old log no empty one is left.
TEST_F(FullDiskTest, AnEntryThatDoesNotFitLeavesTheLogAsItWasOrNoneAtAll) {
  std::string old_log;
  while (old_log.size() < 4000) old_log += "an entry of an earlier run\r\n";
  old_log.resize(4000);
  for (bool log_before : {true, false}) {
    SCOPED_TRACE(log_before ? "an old log" : "no log");
    if (log_before) Write(disk_ / "ECHOGRID.ERR", old_log);
    FillLeaving(0);
    std::vector<std::string> names = Names(disk_);
    ProgramStart start;
    start.errors = root_ / "errors.txt";
    EXPECT_EQ(RunProgram(disk_, start), 1);
    EXPECT_EQ(Names(disk_), names);
    if (log_before) {
      EXPECT_EQ(Read(disk_ / "ECHOGRID.ERR"), old_log);
    }
    std::string errors = Read(root_ / "errors.txt");
    EXPECT_NE(errors.find("(run-time error 61, disk full) while the entry was appended"),
              std::string::npos)
        << errors;
    fs::remove(disk_ / "ECHOGRID.ERR");
    fs::remove(disk_ / "FILLER");
  }
}

// The BBS's files on a file system mounted read-only, each linked into the folder the
// program runs in (root only, for the mount).
class ReadOnlyMountTest : public FullDiskTest {};

TEST_F(ReadOnlyMountTest, DataOnAReadOnlyMountGivesANormalRun) {
  std::map<std::string, std::string> files = Full();
  std::string report = ReportOf(files);
  for (const auto& [name, bytes] : files) Write(disk_ / name, bytes);
  ASSERT_EQ(::mount("tmpfs", disk_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=8m"), 0)
      << std::strerror(errno);
  fs::path folder = root_ / "bbs";
  fs::create_directory(folder);
  for (const auto& [name, bytes] : files) fs::create_symlink(disk_ / name, folder / name);
  ASSERT_EQ(RunProgram(folder), 0);
  EXPECT_EQ(Read(folder / "ECHOGRID.RPT"), report);
  EXPECT_FALSE(fs::exists(folder / "ECHOGRID.ERR"));
}

}  // namespace
}  // namespace echogrid
