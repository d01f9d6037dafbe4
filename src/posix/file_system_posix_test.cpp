/*
 * Runs the POSIX file system against real files in a scratch folder, mostly through the layers the
 * host puts over it: the listing snapshot on top, the read-ahead below it, the POSIX calls at the
 * bottom. A test often changes the folder behind these layers with plain streams or system calls,
 * then checks what the layers make of it. Expected failures are written as errno values and put
 * through HostErrorFromErrno, so they are compared in the same form as the file system gives them.
 */
#include "posix/file_system_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "host/listing_snapshot.h"
#include "host/read_ahead.h"
#include "host/size_bound_file_system.h"
#include "posix/host_error_posix.h"
#include "testing/scratch_folder_posix.h"

namespace echogrid {
namespace {

// Each layer is built over the member declared before it, so the order of the members matters:
// scratch_ must exist before dir_ is taken from it, and posix_files before read_ahead and
// listing_snapshot. Destruction runs the other way, the upper layers first.
class PosixFileSystemTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty dir_, Path("data") would
  // be "/data", in the root of the real file system.
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary directory"; }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes past the layers under test, so the snapshot is not told of the change. The stream is a
  // temporary, closed at the end of the statement, so the bytes are in the file when Put returns.
  // An existing file is replaced.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Reads with a stream of its own, so it shows what the file holds and not what the read-ahead
  // keeps. A missing file gives "", the same as an empty one.
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reads from where the descriptor stands, not from the start. A read may give fewer bytes than
  // asked; only 0 bytes or an error ends the loop, so an error shows to the caller as bytes that
  // are missing.
  std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    while (files->Read(fd, chunk, sizeof chunk, got).ok() && got > 0) bytes.append(chunk, got);
    return bytes;
  }

  ScratchFolder scratch_;
  const std::string dir_ = scratch_.path().string();
  // The file system as the host lays it out.
  std::unique_ptr<FileSystem> posix_files = MakePosixFileSystem();
  ReadAhead read_ahead{*posix_files};
  ListingSnapshot listing_snapshot{read_ahead};
  FileSystem* files = &listing_snapshot;
};

TEST_F(PosixFileSystemTest, ListsEntriesWithTheKindsTheyLeadTo) {
  Put("makewild.dat", "x");
  std::filesystem::create_directory(Path("Data"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("makewild.dat", Path("file-link"));
  std::filesystem::create_symlink("Data", Path("dir-link"));
  std::filesystem::create_symlink("nowhere", Path("broken-link"));
  // A link to itself cannot be followed, so its kind cannot be asked for, yet the listing must
  // still give the entry, as kOther, and not fail.
  std::filesystem::create_symlink("loop-link", Path("loop-link"));
  std::vector<DirEntry> entries;
  ASSERT_TRUE(files->List(dir_, entries).ok());
  // A directory gives its entries in no set order. The comparison is by byte, which puts "Data"
  // before "broken-link".
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::vector<std::pair<std::string, EntryKind>> seen;
  for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, EntryKind>>{
                      {"Data", EntryKind::kDirectory},
                      {"broken-link", EntryKind::kOther},
                      {"dir-link", EntryKind::kDirectory},
                      {"file-link", EntryKind::kRegular},
                      {"loop-link", EntryKind::kOther},
                      {"makewild.dat", EntryKind::kRegular},
                      {"pipe", EntryKind::kOther},
                  }));
}

// Names of up to 200 bytes, far more than one read of the directory gives, every one of
// them once with its kind.
TEST_F(PosixFileSystemTest, ListsEveryEntryOfALargeFolder) {
  std::vector<std::pair<std::string, EntryKind>> made;
  for (int n = 0; n < 3000; ++n) {
    // The number in front keeps the names apart, and the tail makes their lengths vary: 1 gives
    // "1x", 200 gives "200" with no tail.
    std::string name = std::to_string(n) + std::string(static_cast<size_t>(n % 200), 'x');
    if (n % 500 == 0) {
      // The first link, made at n = 0, leads nowhere until the next round writes "1x". By the time
      // of the listing all six links lead to that regular file, hence kRegular.
      std::filesystem::create_symlink("1x", Path(name));
      made.emplace_back(name, EntryKind::kRegular);
    } else if (n % 700 == 0) {
      std::filesystem::create_directory(Path(name));
      made.emplace_back(name, EntryKind::kDirectory);
    } else {
      Put(name, "");
      made.emplace_back(name, EntryKind::kRegular);
    }
  }
  // List must replace what the vector held: were it to append, "left over" would be one entry too
  // many. The call goes to posix_files itself, so the directory reading is tested without the
  // snapshot.
  std::vector<DirEntry> entries{DirEntry{"left over", EntryKind::kOther}};
  ASSERT_TRUE(posix_files->List(dir_, entries).ok());
  std::vector<std::pair<std::string, EntryKind>> seen;
  for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
  std::sort(seen.begin(), seen.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(seen, made);
}

// Sorts by name and then by kind, and keeps duplicates, so an entry listed twice makes a
// comparison fail.
std::vector<std::pair<std::string, EntryKind>> Sorted(const std::vector<DirEntry>& entries) {
  std::vector<std::pair<std::string, EntryKind>> seen;
  for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
  std::sort(seen.begin(), seen.end());
  return seen;
}

// A run lists a folder once and sees it as it stood then; what the run itself writes into
// it shows.
TEST_F(PosixFileSystemTest, ARunSeesAFolderAsFirstListedWithItsOwnChanges) {
  using Seen = std::vector<std::pair<std::string, EntryKind>>;
  Put("a", "x");
  std::vector<DirEntry> entries;
  auto list = [&] {
    entries.clear();
    EXPECT_TRUE(files->List(dir_, entries).ok());
    return Sorted(entries);
  };
  EXPECT_EQ(list(), (Seen{{"a", EntryKind::kRegular}}));
  // Put goes round the snapshot, so "b" is on the disk but must not show in the second listing.
  Put("b", "x");
  EXPECT_EQ(list(), (Seen{{"a", EntryKind::kRegular}}));
  EntryKind kind;
  // Kind must agree with the listing already given: "b" counts as not found although the file
  // exists.
  EXPECT_EQ(files->Kind(Path("b"), kind).kind, ErrorKind::kFileNotFound);
  OutputPlace log;
  ASSERT_TRUE(files->PlaceOutput(Path("log"), log).ok());
  ASSERT_TRUE(files->AppendWhole(log, "entry").ok());
  files->ReleasePlace(log);
  // After an append made through the layers the folder shows as it now stands, which brings in "b"
  // as well as "log".
  EXPECT_EQ(
      list(),
      (Seen{{"a", EntryKind::kRegular}, {"b", EntryKind::kRegular}, {"log", EntryKind::kRegular}}));
}

TEST_F(PosixFileSystemTest, ListAndKindReportMissingPaths) {
  Put("file", "x");
  // A failed List must leave the caller's vector alone; ListEntries fills one of its own and swaps
  // it in only on success.
  std::vector<DirEntry> entries{DirEntry{"kept", EntryKind::kRegular}};
  EXPECT_EQ(files->List(Path("missing"), entries), HostErrorFromErrno(ENOENT));
  EXPECT_EQ(files->List(Path("file"), entries), HostErrorFromErrno(ENOTDIR));
  EXPECT_EQ(entries.size(), 1u);
  EntryKind kind = EntryKind::kOther;
  EXPECT_EQ(files->Kind(Path("missing"), kind), HostErrorFromErrno(ENOENT));
  // Here "file" exists but is no directory, which the system reports as ENOTDIR and not as ENOENT.
  EXPECT_EQ(files->Kind(Path("file/below"), kind), HostErrorFromErrno(ENOTDIR));
  ASSERT_TRUE(files->Kind(Path("file"), kind).ok());
  EXPECT_EQ(kind, EntryKind::kRegular);
  ASSERT_TRUE(files->Kind(dir_, kind).ok());
  EXPECT_EQ(kind, EntryKind::kDirectory);
}

TEST_F(PosixFileSystemTest, RefusesAFifoWithoutBlocking) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  for (OpenAccess access : {OpenAccess::kRead, OpenAccess::kReadWrite}) {
    // The open runs on a thread of its own, so that one that blocks is reported after five seconds
    // and does not hang the whole run.
    auto open = std::async(std::launch::async, [&] {
      int fd = -1;
      return files->Open(Path("pipe"), access, fd);
    });
    if (open.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "opening the FIFO blocked";
      // Opening the FIFO for both reading and writing gives a blocked open the other end it waits
      // for. It must come before the wait, which would otherwise never return.
      int release = ::open(Path("pipe").c_str(), O_RDWR | O_NONBLOCK);
      open.wait();
      ::close(release);
      continue;
    }
    EXPECT_EQ(open.get(), HostErrorFromErrno(EACCES));
  }
}

TEST_F(PosixFileSystemTest, RefusesADirectoryAndReportsMissingFiles) {
  std::filesystem::create_directory(Path("Data"));
  int fd = -1;
  for (OpenAccess access : {OpenAccess::kRead, OpenAccess::kReadWrite}) {
    EXPECT_EQ(files->Open(Path("Data"), access, fd), HostErrorFromErrno(EACCES));
  }
  EXPECT_EQ(files->Open(Path("missing"), OpenAccess::kRead, fd), HostErrorFromErrno(ENOENT));
  EXPECT_EQ(files->Open(Path("missing"), OpenAccess::kReadWrite, fd), HostErrorFromErrno(ENOENT));
  // None of the refused opens may touch fd: OpenRegular sets it as its last step, once nothing can
  // fail any more.
  EXPECT_EQ(fd, -1);
}

TEST_F(PosixFileSystemTest, ReadOnlyFileOpensForReadingOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  Put("locked", "data");
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0444), 0);
  int fd = -1;
  // The file is regular, so it passes the check made before opening; the refusal comes from the
  // open itself, as mode 0444 gives no right to write.
  EXPECT_EQ(files->Open(Path("locked"), OpenAccess::kReadWrite, fd), HostErrorFromErrno(EACCES));
  ASSERT_TRUE(files->Open(Path("locked"), OpenAccess::kRead, fd).ok());
  EXPECT_EQ(ReadAll(fd), "data");
  EXPECT_TRUE(files->Close(fd).ok());
}

TEST_F(PosixFileSystemTest, AppendExtendsOrCreates) {
  Put("report", "new");
  // "report" exists already and "log" does not; the same calls must serve both.
  for (const char* name : {"report", "log"}) {
    OutputPlace place;
    ASSERT_TRUE(files->PlaceOutput(Path(name), place).ok());
    EXPECT_TRUE(files->AppendWhole(place, "+more").ok());
    files->ReleasePlace(place);
  }
  EXPECT_EQ(Get("report"), "new+more");
  EXPECT_EQ(Get("log"), "+more");
}

TEST_F(PosixFileSystemTest, WritesSeeksAndReadsBack) {
  std::string bytes(300000, '\0');
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 7);
  Put("data", "");
  int fd = -1;
  ASSERT_TRUE(files->Open(Path("data"), OpenAccess::kReadWrite, fd).ok());
  // The descriptor must lie above the standard streams and still be closed on exec, also when it
  // had to be moved there.
  EXPECT_GE(fd, 3);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_TRUE(files->Write(fd, bytes.data(), bytes.size()).ok());
  int64_t position = -1;
  ASSERT_TRUE(files->Seek(fd, 0, SeekFrom::kEnd, position).ok());
  EXPECT_EQ(position, 300000);
  ASSERT_TRUE(files->Seek(fd, 0, SeekFrom::kStart, position).ok());
  EXPECT_EQ(ReadAll(fd), bytes);
  ASSERT_TRUE(files->Seek(fd, 299990, SeekFrom::kStart, position).ok());
  EXPECT_EQ(ReadAll(fd), bytes.substr(299990));
  // Seeking past the end is no error; the read there succeeds with 0 bytes. got starts at 9 so
  // that the 0 must come from Read.
  ASSERT_TRUE(files->Seek(fd, 400000, SeekFrom::kStart, position).ok());
  char c;
  size_t got = 9;
  EXPECT_TRUE(files->Read(fd, &c, 1, got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files->Seek(fd, -1, SeekFrom::kStart, position), HostErrorFromErrno(EINVAL));
  EXPECT_TRUE(files->Close(fd).ok());
  // The calls below rely on nothing being opened after the first close, as the system could give
  // the same number out again.
  EXPECT_EQ(files->Close(fd), HostErrorFromErrno(EBADF));
  EXPECT_EQ(files->Read(fd, &c, 1, got), HostErrorFromErrno(EBADF));
  EXPECT_EQ(files->Write(fd, &c, 1), HostErrorFromErrno(EBADF));
}

// Records read one by one after seeks, in and across the bytes read ahead, give the file.
TEST_F(PosixFileSystemTest, RecordReadsAfterSeeksGiveTheFileAtEveryPosition) {
  std::string bytes(200000, '\0');
  // The n / 251 term breaks the pattern's period of 256. Without it, bytes taken from 65536 too
  // far on would look right; with it they differ, as the quotient grows by 261 or 262.
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 13 + n / 251);
  Put("records", bytes);
  int fd = -1;
  ASSERT_TRUE(files->Open(Path("records"), OpenAccess::kRead, fd).ok());
  // 65436 and 131071 start records that run across a multiple of 65536, and 10 goes back to the
  // front. 199990 leaves 10 bytes and 199999 one; 200000 and 250000 leave none.
  const size_t positions[] = {0,  843,    65000,  65536 - 100, 65536,  131072 - 1,
                              10, 199990, 199999, 200000,      250000, 64 * 1024 * 2 + 5};
  for (size_t position : positions) {
    int64_t reached = -1;
    ASSERT_TRUE(files->Seek(fd, static_cast<int64_t>(position), SeekFrom::kStart, reached).ok());
    EXPECT_EQ(reached, static_cast<int64_t>(position));
    std::string record(843, '?');
    size_t done = 0;
    size_t got = 0;
    while (done < record.size() &&
           files->Read(fd, record.data() + done, record.size() - done, got).ok() && got > 0) {
      done += got;
    }
    // substr throws when the position is past the end, as 250000 is, so that case is kept away
    // from it.
    std::string expected = position < bytes.size() ? bytes.substr(position, 843) : "";
    EXPECT_EQ(record.substr(0, done), expected) << position;
  }
  int64_t end = -1;
  ASSERT_TRUE(files->Seek(fd, 0, SeekFrom::kEnd, end).ok());
  EXPECT_EQ(end, 200000);
  int64_t start = -1;
  ASSERT_TRUE(files->Seek(fd, 0, SeekFrom::kStart, start).ok());
  EXPECT_EQ(ReadAll(fd), bytes);
  EXPECT_TRUE(files->Close(fd).ok());
}

// A write between reads is seen by the reads after it, and lands where the reads stood.
TEST_F(PosixFileSystemTest, AWriteBetweenReadsIsReadBack) {
  Put("data", std::string(100000, 'a'));
  int fd = -1;
  ASSERT_TRUE(files->Open(Path("data"), OpenAccess::kReadWrite, fd).ok());
  char some[10];
  size_t got = 0;
  ASSERT_TRUE(files->Read(fd, some, sizeof some, got).ok());
  ASSERT_EQ(got, sizeof some);
  // The read took bytes 0 to 9, so these must land on 10 to 12, however far the layer below has
  // read ahead. Reading 7 bytes from 8 then gives two old bytes, the three new ones and two old
  // ones.
  ASSERT_TRUE(files->Write(fd, "XYZ", 3).ok());
  int64_t position = -1;
  ASSERT_TRUE(files->Seek(fd, 8, SeekFrom::kStart, position).ok());
  char back[7];
  ASSERT_TRUE(files->Read(fd, back, sizeof back, got).ok());
  EXPECT_EQ(std::string(back, got), "aaXYZaa");
  EXPECT_TRUE(files->Close(fd).ok());
  EXPECT_EQ(Get("data").substr(0, 16), "aaaaaaaaaaXYZaaa");
  EXPECT_EQ(Get("data").size(), 100000u);
}

TEST_F(PosixFileSystemTest, NeverHandsOutAStandardStream) {
  Put("data", "x");
  // With descriptor 0 closed, the next open gets 0 from the system, the lowest free number, and
  // the file system has to move it up. The copy is kept to put standard input back.
  int saved = ::dup(0);
  ASSERT_GE(saved, 0);
  ::close(0);
  int fd = -1;
  // The result is only kept here and checked after standard input is restored, since a failed
  // ASSERT would leave the test at once with descriptor 0 still missing.
  HostError error = files->Open(Path("data"), OpenAccess::kRead, fd);
  ::dup2(saved, 0);
  ::close(saved);
  ASSERT_TRUE(error.ok());
  EXPECT_GE(fd, 3);
  files->Close(fd);
}

TEST_F(PosixFileSystemTest, CurrentDirectoryIsAbsolute) {
  EXPECT_EQ(files->CurrentDirectory(), std::filesystem::current_path().string());
}

// What is appended to a file after it was opened is not read through the size bound that
// both hosts put over their file system.
TEST_F(PosixFileSystemTest, AFileAppendedToAfterTheOpenIsReadToItsOldSize) {
  std::string start(100000, 'a');
  Put("hub.cfg", start);
  SizeBoundFileSystem bounded(*files);
  int fd = -1;
  ASSERT_TRUE(bounded.Open(Path("hub.cfg"), OpenAccess::kRead, fd).ok());
  // The file now holds 300000 bytes, but the bound was set at the open: the loop must end after
  // the first 100000, within its fifteenth chunk of 7000 if the reads come full.
  std::ofstream(Path("hub.cfg"), std::ios::binary | std::ios::app) << std::string(200000, 'b');
  std::string bytes;
  char chunk[7000];
  size_t got = 0;
  while (bounded.Read(fd, chunk, sizeof chunk, got).ok() && got > 0) bytes.append(chunk, got);
  EXPECT_EQ(bytes, start);
  EXPECT_TRUE(bounded.Close(fd).ok());
}

}  // namespace
}  // namespace echogrid
