// Entries of the host's own file system that are not files, in place of a listed file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "host/fake_host.h"
#include "posix/file_system_posix.h"
#include "run/run_sequence.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

// Runs the whole program on a real folder in which one listed input file has been replaced by a
// FIFO, a link to itself or a directory. The fixture supplies the folder and makes the
// replacement; the test then runs the program on a second thread through the POSIX file system,
// with fake display, keyboard and clock. Exit status 1, the file named on row 16 and the refusal
// on row 22 are expected, with no error log.
const char kRefused[] = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";

// Each is refused as the fake's entries are; a run that waited on the FIFO would not end
// within the time allowed.
enum class HostEntry { kFifo, kLinkLoop, kDirectory };

struct HostNotAFile {
  std::string file;
  HostEntry entry;
  // Text to be found anywhere in row 22 of the final screen.
  std::string row22;
};

std::ostream& operator<<(std::ostream& out, const HostNotAFile& c) { return out << c.file; }

class HostNotAFileTest : public testing::TestWithParam<HostNotAFile> {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no temporary folder"; }
  void Replace(const HostNotAFile& c) {
    std::filesystem::path path = folder_ / c.file;
    // The name must be free first: mkfifo and create_symlink fail on an existing entry.
    std::filesystem::remove(path);
    switch (c.entry) {
      case HostEntry::kFifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case HostEntry::kLinkLoop:
        // The target is relative to the link's own folder, so HUB.CFG points to HUB.CFG and never
        // resolves.
        std::filesystem::create_symlink(c.file, path);
        break;
      case HostEntry::kDirectory:
        std::filesystem::create_directory(path);
        break;
    }
  }

  FullBbsInScratchFolder bbs_;  // the current folder for the test
  // Bound to bbs_, so it must stay declared after it.
  const std::filesystem::path& folder_ = bbs_.folder();
};

std::string HostEntryName(const testing::TestParamInfo<HostNotAFile>& info) {
  // Indexed by the enum's value, so the order must match HostEntry: HUB.CFG with kFifo gives
  // HUB_CFG_fifo.
  const std::vector<std::string> entries = {"fifo", "link_loop", "directory"};
  std::string name = info.param.file;
  name[name.find('.')] = '_';
  return name + "_" + entries[static_cast<size_t>(info.param.entry)];
}

TEST_P(HostNotAFileTest, IsRefusedWithoutWaiting) {
  const HostNotAFile& c = GetParam();
  Replace(c);
  FakeDisplay display;
  display.info.interactive = false;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  Host host{display, keyboard, clock, *files, {}};
  Console console(host);
  // The thread uses the locals above by reference; status, declared last, is destroyed first and
  // waits for it.
  std::future<int> status = std::async(std::launch::async, [&] { return RunProgram(console); });
  if (status.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the run waits on " << c.file;
    // Returning would hang, as the future's destructor waits for the blocked run.
    std::_Exit(1);
  }
  ASSERT_EQ(status.get(), 1);
  ASSERT_TRUE(display.final_screen);
  EXPECT_NE(display.final_screen->RowText(16).find("Processing file: " + c.file),
            std::string::npos);
  EXPECT_NE(display.final_screen->RowText(22).find(c.row22), std::string::npos)
      << display.final_screen->RowText(22);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ECHOGRID.ERR"));
}

INSTANTIATE_TEST_SUITE_P(
    ListedEntries, HostNotAFileTest,
    testing::Values(HostNotAFile{"HUB.CFG", HostEntry::kFifo, kRefused},
                    HostNotAFile{"HUB.CFG", HostEntry::kLinkLoop, kRefused},
                    HostNotAFile{"HUB.CFG", HostEntry::kDirectory, kRefused},
                    HostNotAFile{"WMAIL.DAT", HostEntry::kFifo, "ECode error: 261, Element:"},
                    HostNotAFile{"WMAIL.DAT", HostEntry::kLinkLoop, "ECode error: 261, Element:"},
                    HostNotAFile{"WMAIL.DAT", HostEntry::kDirectory, "ECode error: 261, Element:"}),
    HostEntryName);

}  // namespace
}  // namespace echogrid
