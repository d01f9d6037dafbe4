// Replacing a file whole on the host's own file system: permission bits, hard and symbolic
// links, failures, an end by a signal while the temporary file is open, and another user
// who swaps the files in the folder at the worst moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "host/replaced_file.h"
#include "posix/file_system_posix.h"
#include "posix/host_error_posix.h"
#include "posix/keyboard_posix.h"
#include "testing/file_state_posix.h"
#include "testing/root_tests_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

namespace fs = std::filesystem;

OutputName Output(const std::string& path) { return OutputName{path, "the report"}; }

class ReplacedFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary directory"; }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(Path(name)).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Run as root, the file or link becomes another user's: nobody's.
  void GiveToNobodyWhenRoot(const std::string& name) const {
    if (RunsAsRoot()) {
      ASSERT_EQ(::fchownat(AT_FDCWD, Path(name).c_str(), kNobody, kNogroup, AT_SYMLINK_NOFOLLOW), 0)
          << name;
    }
  }
  // Every entry below the folder, by its path from the folder, in order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.push_back(entry.path().string().substr(dir_.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Writes the bytes to a replacement of the path and commits it.
  HostError ReplaceWith(const std::string& path, const std::string& bytes) {
    Replacement replacement;
    if (HostError error = BeginReplacement(*files, Output(path), OutputGuard{}, replacement);
        !error.ok()) {
      return error;
    }
    HostError error = files->Write(replacement.fd, bytes.data(), bytes.size());
    if (!error.ok()) {
      AbandonReplacement(*files, replacement);
      return error;
    }
    return CommitReplacement(*files, replacement);
  }

  ScratchFolder scratch_;
  const std::string dir_ = scratch_.path().string();
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
};

TEST_F(ReplacedFileTest, ANewFileTakesTheOldOnesPermissionBitsAndLeavesNothingElse) {
  Put("ECHOGRID.RPT", "old report");
  ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceWith(Path("ECHOGRID.RPT"), "new report").ok());
  EXPECT_EQ(Get("ECHOGRID.RPT"), "new report");
  EXPECT_EQ(fs::status(Path("ECHOGRID.RPT")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
  ASSERT_TRUE(ReplaceWith(Path("FRESH.RPT"), "made").ok());
  EXPECT_EQ(Get("FRESH.RPT"), "made");
}

TEST_F(ReplacedFileTest, AHardLinkKeepsTheOldContentsUnderItsOtherName) {
  Put("TOMCAT.CFG", "SHORTNAME = 1,GENCHAT\r\n");
  fs::create_hard_link(Path("TOMCAT.CFG"), Path("ECHOGRID.RPT"));
  ASSERT_TRUE(ReplaceWith(Path("ECHOGRID.RPT"), "report").ok());
  EXPECT_EQ(Get("TOMCAT.CFG"), "SHORTNAME = 1,GENCHAT\r\n");
  EXPECT_EQ(Get("ECHOGRID.RPT"), "report");
}

// The temporary file is made in the target's folder, so that the rename stays on one file
// system, and the link itself is left as it is.
TEST_F(ReplacedFileTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  Put("reports/latest.rpt", "old");
  fs::create_directory(Path("bbs"));
  fs::create_symlink("../reports/latest.rpt", Path("bbs/ECHOGRID.RPT"));
  fs::create_symlink("ECHOGRID.RPT", Path("bbs/SECOND.LNK"));
  ASSERT_TRUE(ReplaceWith(Path("bbs/SECOND.LNK"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(Path("bbs/ECHOGRID.RPT")));
  EXPECT_TRUE(fs::is_symlink(Path("bbs/SECOND.LNK")));
  EXPECT_EQ(Get("reports/latest.rpt"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"bbs", "bbs/ECHOGRID.RPT", "bbs/SECOND.LNK",
                                                 "reports", "reports/latest.rpt"}));
  fs::create_symlink("missing/target.rpt", Path("DANGLING.RPT"));
  EXPECT_EQ(ReplaceWith(Path("DANGLING.RPT"), "x"), HostErrorFromErrno(ENOENT));
  fs::create_symlink("made.rpt", Path("NEW.LNK"));
  ASSERT_TRUE(ReplaceWith(Path("NEW.LNK"), "made").ok());
  EXPECT_EQ(Get("made.rpt"), "made");
}

TEST_F(ReplacedFileTest, ATargetThatIsNoFileIsRefusedAndNothingIsLeft) {
  fs::create_directory(Path("ECHOGRID.RPT"));
  ASSERT_EQ(::mkfifo(Path("PIPE.RPT").c_str(), 0600), 0);
  fs::create_symlink("LOOP.RPT", Path("LOOP.RPT"));
  EXPECT_EQ(ReplaceWith(Path("ECHOGRID.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("PIPE.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("LOOP.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("NOFOLDER/ECHOGRID.RPT"), "report"), HostErrorFromErrno(ENOENT));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ECHOGRID.RPT", "LOOP.RPT", "PIPE.RPT"}));
  EXPECT_TRUE(fs::is_fifo(Path("PIPE.RPT")));
}

// Run as root, the check runs in a child process of user and group "nobody" (65534).
TEST_F(ReplacedFileTest, AReadOnlyOldFileIsRefusedAsOpeningItForWritingIs) {
  Put("ECHOGRID.RPT", "kept");
  ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
      ::_exit(2);
    }
    ::_exit(ReplaceWith(Path("ECHOGRID.RPT"), "report") == HostErrorFromErrno(EACCES) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Get("ECHOGRID.RPT"), "kept");
  EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
}

// The keyboard's signal handlers end the process; the temporary file goes with it.
TEST_F(ReplacedFileTest, ASignalWhileTheFileIsWrittenRemovesIt) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    Put("ECHOGRID.RPT", "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::unique_ptr<Keyboard> keyboard = MakeTerminalKeyboard();
      Replacement replacement;
      if (!BeginReplacement(*files, Output(Path("ECHOGRID.RPT")), OutputGuard{}, replacement)
               .ok()) {
        ::_exit(2);
      }
      if (!files->Write(replacement.fd, "partial", 7).ok()) ::_exit(3);
      ::kill(::getpid(), signal_number);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
    EXPECT_EQ(Get("ECHOGRID.RPT"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
  }
}

// What the other user leaves under the name it took away.
enum class Planted { kLinkToOutside, kHardLinkToOutside, kFileOfItsOwn };

// Another user at the moment the temporary file is written and its mode and owner are not
// set yet: it renames the temporary file (or the old report) to "moved" and plants
// something of its own under the name.
struct Attacker {
  bool takes_report = false;  // the old report's name rather than the temporary file's
  Planted planted = Planted::kLinkToOutside;
  std::string outside;    // the file outside the folder that the planted entry leads to
  std::string temporary;  // the temporary file's name, as the hook was given it
  int calls = 0;
  bool swapped = false;  // the rename and the planting both worked
};

// A link or a file of the other user's; a hard link is the outside file's own inode.
bool Plant(int folder, const std::string& name, Planted planted, const std::string& outside) {
  switch (planted) {
    case Planted::kLinkToOutside:
      if (::symlinkat(outside.c_str(), folder, name.c_str()) != 0) return false;
      break;
    case Planted::kHardLinkToOutside:
      return ::linkat(AT_FDCWD, outside.c_str(), folder, name.c_str(), 0) == 0;
    case Planted::kFileOfItsOwn: {
      int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      if (fd < 0) return false;
      bool written = ::write(fd, "planted", 7) == 7;
      ::close(fd);
      if (!written) return false;
      break;
    }
  }
  return !RunsAsRoot() ||
         ::fchownat(folder, name.c_str(), kNobody, kNogroup, AT_SYMLINK_NOFOLLOW) == 0;
}

void SwapAtTheWorstMoment(void* context, int folder, const std::string& temporary) {
  Attacker& attacker = *static_cast<Attacker*>(context);
  ++attacker.calls;
  attacker.temporary = temporary;
  std::string name = attacker.takes_report ? "ECHOGRID.RPT" : temporary;
  attacker.swapped = ::renameat(folder, name.c_str(), folder, "moved") == 0 &&
                     Plant(folder, name, attacker.planted, attacker.outside);
}

enum class Outcome {
  kOldReportKept,     // the commit fails and the old report is as it was
  kPlantedLinkKept,   // the commit fails and the planted link is left as it is
  kNewReportInPlace,  // the commit puts a new file of the run's own in the report's place
};

struct RaceCase {
  const char* name;
  bool takes_report;
  Planted planted;
  Outcome outcome;
};

std::string RaceCaseName(const testing::TestParamInfo<RaceCase>& info) { return info.param.name; }

// The report's folder may be written by all; the outside file is the runner's, mode 0600,
// and the old report 0644, owned by nobody when the tests run as root: a mode or an owner
// set by name after the swap would land on the outside file.
class SwapRaceTest : public ReplacedFileTest, public testing::WithParamInterface<RaceCase> {
 protected:
  void SetUp() override {
    ReplacedFileTest::SetUp();
    Put("outside/secret", "the runner's secret\n");
    ASSERT_EQ(::chmod(Path("outside/secret").c_str(), 0600), 0);
    Put("bbs/ECHOGRID.RPT", "old report");
    GiveToNobodyWhenRoot("bbs/ECHOGRID.RPT");
    ASSERT_EQ(::chmod(Path("bbs/ECHOGRID.RPT").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(Path("bbs").c_str(), 0777), 0);
  }
};

TEST_P(SwapRaceTest, LeavesTheOutsideFileAsItWasAndNothingOfTheRunsBehind) {
  const RaceCase& race = GetParam();
  Attacker attacker;
  attacker.takes_report = race.takes_report;
  attacker.planted = race.planted;
  attacker.outside = Path("outside/secret");
  files = MakePosixFileSystem(PosixTestHook{&SwapAtTheWorstMoment, &attacker});
  FileState outside = StateOf(Path("outside/secret"));
  FileState old_report = StateOf(Path("bbs/ECHOGRID.RPT"));

  HostError committed = ReplaceWith(Path("bbs/ECHOGRID.RPT"), "new report");
  ASSERT_EQ(attacker.calls, 1);
  ASSERT_TRUE(attacker.swapped);
  EXPECT_EQ(StateOf(Path("outside/secret")), outside);
  FileState report = StateOf(Path("bbs/ECHOGRID.RPT"));
  std::vector<std::string> left = {"bbs", "bbs/ECHOGRID.RPT", "bbs/moved", "outside",
                                   "outside/secret"};
  if (!race.takes_report) left.push_back("bbs/" + attacker.temporary);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Entries(), left);
  switch (race.outcome) {
    case Outcome::kOldReportKept:
      EXPECT_FALSE(committed.ok());
      EXPECT_EQ(report, old_report);
      break;
    case Outcome::kPlantedLinkKept:
      EXPECT_FALSE(committed.ok());
      EXPECT_TRUE(S_ISLNK(report.mode));
      EXPECT_EQ(report.bytes, Path("outside/secret"));
      break;
    case Outcome::kNewReportInPlace:
      EXPECT_TRUE(committed.ok());
      EXPECT_TRUE(S_ISREG(report.mode));
      EXPECT_EQ(report.bytes, "new report");
      EXPECT_FALSE(fs::equivalent(Path("bbs/ECHOGRID.RPT"), Path("outside/secret")));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapRaceTest,
    testing::Values(
        RaceCase{"TemporaryForALink", false, Planted::kLinkToOutside, Outcome::kOldReportKept},
        RaceCase{"TemporaryForAHardLink", false, Planted::kHardLinkToOutside,
                 Outcome::kOldReportKept},
        RaceCase{"TemporaryForAnotherFile", false, Planted::kFileOfItsOwn, Outcome::kOldReportKept},
        RaceCase{"ReportForALink", true, Planted::kLinkToOutside, Outcome::kPlantedLinkKept},
        RaceCase{"ReportForAHardLink", true, Planted::kHardLinkToOutside,
                 Outcome::kNewReportInPlace},
        RaceCase{"ReportForAnotherFile", true, Planted::kFileOfItsOwn, Outcome::kNewReportInPlace}),
    RaceCaseName);

// What the temporary file was once it was written, before it got its final mode.
struct TemporaryLook {
  std::string name;
  int looked = -1;  // 0 once fstatat found it
  struct stat status = {};
};

void LookAtTemporary(void* context, int folder, const std::string& temporary) {
  TemporaryLook& look = *static_cast<TemporaryLook*>(context);
  look.name = temporary;
  look.looked = ::fstatat(folder, temporary.c_str(), &look.status, AT_SYMLINK_NOFOLLOW);
}

// Even with no umask at all, nobody else may open the file while it is written; it gets
// the old report's mode (and, for root, owner) only when it is whole.
TEST_F(ReplacedFileTest, TheTemporaryFileIsTheRunnersAloneWhileItIsWritten) {
  Put("ECHOGRID.RPT", "old report");
  GiveToNobodyWhenRoot("ECHOGRID.RPT");
  ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), 0644), 0);
  mode_t umask = ::umask(0);
  TemporaryLook look;
  files = MakePosixFileSystem(PosixTestHook{&LookAtTemporary, &look});
  HostError first = ReplaceWith(Path("ECHOGRID.RPT"), "new report");
  std::string first_name = look.name;
  HostError second = ReplaceWith(Path("FRESH.RPT"), "fresh");
  ::umask(umask);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  ASSERT_EQ(look.looked, 0);
  EXPECT_TRUE(S_ISREG(look.status.st_mode));
  EXPECT_EQ(look.status.st_mode & 07777, 0600u);
  EXPECT_EQ(look.status.st_uid, ::geteuid());
  EXPECT_TRUE(std::regex_match(first_name, std::regex(R"(\.ECHOGRID\.RPT\.[0-9a-f]{24})")))
      << first_name;
  EXPECT_TRUE(std::regex_match(look.name, std::regex(R"(\.FRESH\.RPT\.[0-9a-f]{24})")))
      << look.name;
  FileState report = StateOf(Path("ECHOGRID.RPT"));
  EXPECT_EQ(report.mode & 07777, 0644u);
  EXPECT_EQ(report.owner, RunsAsRoot() ? kNobody : ::geteuid());
  EXPECT_EQ(StateOf(Path("FRESH.RPT")).mode & 07777, 0666u);
}

// Names that a process number and a count would give are taken beforehand by another
// user, as files and as links to an outside file: none of them is used or touched.
TEST_F(ReplacedFileTest, NamesTakenInAdvanceDoNotStopAReplacement) {
  Put("outside/secret", "the runner's secret\n");
  ASSERT_EQ(::chmod(Path("outside/secret").c_str(), 0600), 0);
  Put("bbs/ECHOGRID.RPT", "old report");
  for (int count = 1; count <= 100; ++count) {
    std::string name =
        "bbs/.ECHOGRID.RPT." + std::to_string(::getpid()) + "-" + std::to_string(count);
    if (count % 2 == 0) {
      fs::create_symlink(Path("outside/secret"), Path(name));
    } else {
      Put(name, "taken");
    }
    GiveToNobodyWhenRoot(name);
  }
  std::map<std::string, FileState> before = StatesBelow(dir_);
  ASSERT_TRUE(ReplaceWith(Path("bbs/ECHOGRID.RPT"), "new report").ok());
  std::map<std::string, FileState> after = StatesBelow(dir_);
  EXPECT_EQ(after[Path("bbs/ECHOGRID.RPT")].bytes, "new report");
  before.erase(Path("bbs/ECHOGRID.RPT"));
  after.erase(Path("bbs/ECHOGRID.RPT"));
  EXPECT_EQ(after, before);
}

// Refused when the output is placed, before a temporary file is made in the target's
// folder: /dev (writable by root) and the folder stay as they were.
TEST_F(ReplacedFileTest, AReportLinkedToADeviceOrAFolderIsRefusedBeforeAnythingIsMade) {
  fs::create_directory(Path("reports"));
  fs::create_symlink("reports", Path("FOLDER.RPT"));
  fs::create_symlink("reports/", Path("SLASH.RPT"));
  fs::create_symlink("/dev/null", Path("NULL.RPT"));
  auto temporary_in_dev = [] {
    for (const auto& entry : fs::directory_iterator("/dev")) {
      if (entry.path().filename().string().starts_with(".null.")) return true;
    }
    return false;
  };
  ASSERT_FALSE(temporary_in_dev());
  for (std::string name : {"FOLDER.RPT", "SLASH.RPT", "NULL.RPT"}) {
    SCOPED_TRACE(name);
    Replacement replacement;
    EXPECT_EQ(BeginReplacement(*files, Output(Path(name)), OutputGuard{}, replacement),
              HostErrorFromErrno(EACCES));
    EXPECT_EQ(replacement.fd, -1);
    EXPECT_EQ(replacement.refusal, "is no regular file");
    EXPECT_FALSE(temporary_in_dev());
    EXPECT_TRUE(fs::is_empty(Path("reports")));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"FOLDER.RPT", "NULL.RPT", "SLASH.RPT", "reports"}));
}

// The owner of the old file keeps it: setuid, setgid and sticky are never handed on to the
// new file, whose owner is the old one's when root runs it.
TEST_F(ReplacedFileTest, TheNewFileHasNoSetuidSetgidOrStickyBit) {
  struct ModeCase {
    mode_t old_mode;
    mode_t new_mode;
  };
  for (ModeCase mode : {ModeCase{06755, 0755}, ModeCase{07777, 0777}, ModeCase{02640, 0640},
                        ModeCase{04700, 0700}}) {
    SCOPED_TRACE(mode.old_mode);
    fs::remove(Path("ECHOGRID.RPT"));
    Put("ECHOGRID.RPT", "old report");
    GiveToNobodyWhenRoot("ECHOGRID.RPT");
    ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), mode.old_mode), 0);
    ASSERT_TRUE(ReplaceWith(Path("ECHOGRID.RPT"), "new report").ok());
    FileState report = StateOf(Path("ECHOGRID.RPT"));
    EXPECT_EQ(report.bytes, "new report");
    EXPECT_EQ(report.mode & 07777, mode.new_mode);
    EXPECT_EQ(report.owner, RunsAsRoot() ? kNobody : ::geteuid());
    EXPECT_EQ(report.group, RunsAsRoot() ? kNogroup : ::getegid());
  }
}

// No write bit at all is write-protection for every user, root too.
TEST_F(ReplacedFileTest, AnOldFileWithNoWriteBitIsRefusedAlsoForRoot) {
  for (mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    fs::remove(Path("ECHOGRID.RPT"));
    Put("ECHOGRID.RPT", "kept");
    ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), mode), 0);
    FileState before = StateOf(Path("ECHOGRID.RPT"));
    EXPECT_EQ(ReplaceWith(Path("ECHOGRID.RPT"), "report"), HostErrorFromErrno(EACCES));
    EXPECT_EQ(StateOf(Path("ECHOGRID.RPT")), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
  }
}

}  // namespace
}  // namespace echogrid
