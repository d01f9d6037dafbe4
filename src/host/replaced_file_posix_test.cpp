// Replacing a file whole on the host's own file system: permission bits, hard and symbolic
// links, failures, and an end by a signal while the temporary file is open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/file_system_posix.h"
#include "host/host_error_posix.h"
#include "host/keyboard_posix.h"
#include "host/replaced_file.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

namespace fs = std::filesystem;

OutputName Output(const std::string& path) { return OutputName{path, "the report"}; }

// Runs each test in a scratch folder on the real file system. Put and Get use standard streams,
// not the FileSystem under test, so contents are set up and checked independently of it.
class ReplacedFileTest : public testing::Test {
 protected:
  // A fatal failure here skips the test body; with an empty dir_, Path would name files in the
  // root folder, such as "/ECHOGRID.RPT".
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
  // Every entry below the folder, by its path from the folder, in order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      // The 1 drops the slash: below "/tmp/x", the entry "/tmp/x/bbs" becomes "bbs".
      names.push_back(entry.path().string().substr(dir_.size() + 1));
    }
    // Directory iteration has no specified order, and the tests compare whole lists.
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
      // Needed only after a failed write: a failed begin holds nothing, and the commit cleans up
      // after itself.
      AbandonReplacement(*files, replacement);
      return error;
    }
    return CommitReplacement(*files, replacement);
  }

  ScratchFolder scratch_;
  // Initialised from scratch_, so it must stay declared after it.
  const std::string dir_ = scratch_.path().string();
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
};

TEST_F(ReplacedFileTest, ANewFileTakesTheOldOnesPermissionBitsAndLeavesNothingElse) {
  Put("ECHOGRID.RPT", "old report");
  // 0640 differs from 0600 and from 0644, which a new file gets under the common umask of 022, so
  // there the bits checked below must come from the old file.
  ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceWith(Path("ECHOGRID.RPT"), "new report").ok());
  EXPECT_EQ(Get("ECHOGRID.RPT"), "new report");
  EXPECT_EQ(fs::status(Path("ECHOGRID.RPT")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
  // The same path with no old file to take bits from: the target is simply created.
  ASSERT_TRUE(ReplaceWith(Path("FRESH.RPT"), "made").ok());
  EXPECT_EQ(Get("FRESH.RPT"), "made");
}

TEST_F(ReplacedFileTest, AHardLinkKeepsTheOldContentsUnderItsOtherName) {
  Put("TOMCAT.CFG", "SHORTNAME = 1,GENCHAT\r\n");
  // Both names share one file until the rename gives ECHOGRID.RPT a new one. Writing in place
  // would change TOMCAT.CFG too.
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
  // A relative link is resolved from its own folder, bbs, not from the working directory.
  // SECOND.LNK adds a second link, so the whole chain has to be followed to reach
  // reports/latest.rpt.
  fs::create_symlink("../reports/latest.rpt", Path("bbs/ECHOGRID.RPT"));
  fs::create_symlink("ECHOGRID.RPT", Path("bbs/SECOND.LNK"));
  ASSERT_TRUE(ReplaceWith(Path("bbs/SECOND.LNK"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(Path("bbs/ECHOGRID.RPT")));
  EXPECT_TRUE(fs::is_symlink(Path("bbs/SECOND.LNK")));
  EXPECT_EQ(Get("reports/latest.rpt"), "new");
  // The full list also shows that no temporary file stayed behind, in the links' folder or in the
  // target's.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"bbs", "bbs/ECHOGRID.RPT", "bbs/SECOND.LNK",
                                                 "reports", "reports/latest.rpt"}));
  // The target's folder is missing, so there is nowhere to make the temporary file. NEW.LNK below
  // dangles too, but its folder exists, and so its target is created.
  fs::create_symlink("missing/target.rpt", Path("DANGLING.RPT"));
  EXPECT_EQ(ReplaceWith(Path("DANGLING.RPT"), "x"), HostErrorFromErrno(ENOENT));
  fs::create_symlink("made.rpt", Path("NEW.LNK"));
  ASSERT_TRUE(ReplaceWith(Path("NEW.LNK"), "made").ok());
  EXPECT_EQ(Get("made.rpt"), "made");
}

TEST_F(ReplacedFileTest, ATargetThatIsNoFileIsRefusedAndNothingIsLeft) {
  fs::create_directory(Path("ECHOGRID.RPT"));
  // A plain open of a FIFO for writing waits for a reader, so the test would hang if the target
  // were simply opened.
  ASSERT_EQ(::mkfifo(Path("PIPE.RPT").c_str(), 0600), 0);
  // A link to itself never resolves. A plain open would report ELOOP, but the refusal is expected
  // as EACCES.
  fs::create_symlink("LOOP.RPT", Path("LOOP.RPT"));
  EXPECT_EQ(ReplaceWith(Path("ECHOGRID.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("PIPE.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("LOOP.RPT"), "report"), HostErrorFromErrno(EACCES));
  EXPECT_EQ(ReplaceWith(Path("NOFOLDER/ECHOGRID.RPT"), "report"), HostErrorFromErrno(ENOENT));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ECHOGRID.RPT", "LOOP.RPT", "PIPE.RPT"}));
  // A rename over the pipe would have succeeded and left a regular file under its name.
  EXPECT_TRUE(fs::is_fifo(Path("PIPE.RPT")));
}

// Run as root, the check runs in a child process of user and group "nobody" (65534).
TEST_F(ReplacedFileTest, AReadOnlyOldFileIsRefusedAsOpeningItForWritingIs) {
  Put("ECHOGRID.RPT", "kept");
  ASSERT_EQ(::chmod(Path("ECHOGRID.RPT").c_str(), 0444), 0);
  // Anyone may create and rename in the folder, so the refusal has to come from the old file's own
  // bits.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  // The child leaves through _exit, which skips destructors and exit handlers, so the fixture is
  // torn down only in the parent. Its status is 0 for the expected refusal, 1 for another result
  // and 2 if the user could not be changed.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root is not held back by permission bits. The group ids change first, because after giving
    // up user 0 the process could no longer change them.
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
      // Must exist before the signal is sent: without its handlers the default action would kill
      // the child, and WIFEXITED would be false.
      std::unique_ptr<Keyboard> keyboard = MakeTerminalKeyboard();
      Replacement replacement;
      if (!BeginReplacement(*files, Output(Path("ECHOGRID.RPT")), OutputGuard{}, replacement)
               .ok()) {
        ::_exit(2);
      }
      // Leaves a temporary file with contents, which must neither reach the target nor remain in
      // the folder.
      if (!files->Write(replacement.fd, "partial", 7).ok()) ::_exit(3);
      ::kill(::getpid(), signal_number);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1). The child's own codes 2, 3
    // and 4 stand for a failed begin, a failed write and a signal that did not end it.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
    EXPECT_EQ(Get("ECHOGRID.RPT"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"ECHOGRID.RPT"});
  }
}

}  // namespace
}  // namespace echogrid
