// The directory reader the build was made with (Linux's own, or the readdir one): the same
// tests hold for both.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "posix/dir_reader.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

using Seen = std::vector<std::pair<std::string, EntryKind>>;

// Gives each test a scratch folder to fill. Read goes through ReadDirectoryEntries and checks on
// every call that the list's earlier entry survives and the descriptor is closed, so the tests
// compare just the entries and the error.
class DirReaderTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on an empty path.
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()) << "no temporary directory"; }

  std::string Path(const std::string& name) const { return (scratch_.path() / name).string(); }
  void Put(const std::string& name) const { std::ofstream(Path(name)) << "x"; }

  // The entries of the folder, read into a list that holds one entry already, which stays.
  Seen Read(const std::string& folder, int& error) const {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << folder;
    std::vector<DirEntry> entries{DirEntry{"kept", EntryKind::kOther}};
    error = ReadDirectoryEntries(fd, entries);
    // fcntl fails on a closed descriptor. The check comes before anything else is opened, which
    // could reuse the number.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the reader leaves the folder open";
    EXPECT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, "kept");
    Seen seen;
    // Starts at 1 to pass over the "kept" entry.
    for (size_t n = 1; n < entries.size(); ++n) seen.emplace_back(entries[n].name, entries[n].kind);
    // A directory gives its entries in no set order. Sorting is by byte, so "Folder" comes before
    // "broken-link".
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  ScratchFolder scratch_;
};

TEST_F(DirReaderTest, GivesEachEntryWithTheKindItLeadsTo) {
  Put("plain");
  std::filesystem::create_directory(Path("Folder"));
  // Neither file nor folder. The reader looks up status without opening entries, so a pipe with no
  // writer cannot block it.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("plain", Path("file-link"));
  std::filesystem::create_symlink("Folder", Path("folder-link"));
  std::filesystem::create_symlink("pipe", Path("pipe-link"));
  // The lookup fails for this link and for the one below that points to itself; both must be
  // listed as kOther, not dropped or reported as an error.
  std::filesystem::create_symlink("nowhere", Path("broken-link"));
  std::filesystem::create_symlink("loop-link", Path("loop-link"));
  std::filesystem::create_symlink("file-link", Path("link-to-link"));
  // Starts at a value the reader does not return for success, so the 0 checked later must come
  // from the call.
  int error = -1;
  EXPECT_EQ(Read(scratch_.path().string(), error), (Seen{
                                                       {"Folder", EntryKind::kDirectory},
                                                       {"broken-link", EntryKind::kOther},
                                                       {"file-link", EntryKind::kRegular},
                                                       {"folder-link", EntryKind::kDirectory},
                                                       {"link-to-link", EntryKind::kRegular},
                                                       {"loop-link", EntryKind::kOther},
                                                       {"pipe", EntryKind::kOther},
                                                       {"pipe-link", EntryKind::kOther},
                                                       {"plain", EntryKind::kRegular},
                                                   }));
  EXPECT_EQ(error, 0);
}

// A link is followed from the folder read, not from the current folder.
TEST_F(DirReaderTest, FollowsLinksFromTheFolderRead) {
  std::filesystem::create_directories(Path("inner/Data"));
  // "Data" exists only inside "inner": looked up from anywhere else, the link would seem broken
  // and come out as kOther.
  std::filesystem::create_symlink("Data", Path("inner/data-link"));
  std::filesystem::create_symlink("../inner", Path("inner/up-and-back"));
  int error = -1;
  EXPECT_EQ(Read(Path("inner"), error), (Seen{
                                            {"Data", EntryKind::kDirectory},
                                            {"data-link", EntryKind::kDirectory},
                                            {"up-and-back", EntryKind::kDirectory},
                                        }));
  EXPECT_EQ(error, 0);
}

// The "." and ".." that a directory may list must not show up, and reaching the end at once is no
// error.
TEST_F(DirReaderTest, AnEmptyFolderGivesNothing) {
  int error = -1;
  EXPECT_EQ(Read(scratch_.path().string(), error), Seen{});
  EXPECT_EQ(error, 0);
}

// Far more than one read of the directory gives: names of up to 200 bytes, each once.
TEST_F(DirReaderTest, GivesEveryEntryOfALargeFolderOnce) {
  Seen made;
  for (int n = 0; n < 5000; ++n) {
    // The number in front keeps the names unique. Together they come to over 500,000 bytes, so a
    // reader that takes 64 KiB at a time needs at least eight reads.
    std::string name = std::to_string(n) + std::string(static_cast<size_t>(n % 200), 'x');
    // Folders are 0, 1000, 2000, 3000 and 4000; links are the seven multiples of 700 from 700 to
    // 4900. 0 fits both tests and becomes a folder.
    if (n % 1000 == 0) {
      std::filesystem::create_directory(Path(name));
      made.emplace_back(name, EntryKind::kDirectory);
    } else if (n % 700 == 0) {
      // "1x" is the plain file made for n = 1, so it exists before the first link at 700.
      std::filesystem::create_symlink("1x", Path(name));
      made.emplace_back(name, EntryKind::kRegular);
    } else {
      Put(name);
      made.emplace_back(name, EntryKind::kRegular);
    }
  }
  std::sort(made.begin(), made.end());
  int error = -1;
  // Comparing whole sorted lists catches an entry lost or repeated where one read ends and the
  // next begins.
  EXPECT_EQ(Read(scratch_.path().string(), error), made);
  EXPECT_EQ(error, 0);
}

// A descriptor of a file that is no folder gives the system's error, and is closed too.
TEST_F(DirReaderTest, ReportsADescriptorThatIsNoFolder) {
  Put("plain");
  // Opened without O_DIRECTORY, so that open succeeds and the error has to come from the reader.
  int fd = ::open(Path("plain").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<DirEntry> entries;
  EXPECT_EQ(ReadDirectoryEntries(fd, entries), ENOTDIR);
  EXPECT_TRUE(entries.empty());
  // The descriptor belongs to the reader from the call on, so a caller must not close it after a
  // failure either.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace echogrid
