/*
 * Checks the handle-based file services against a fake file system that can be told to refuse an
 * open, a read or a close. A test adds files, opens them by their DOS names and compares the
 * ECode, the handle and the bytes that come back. Handles and positions live in the file system,
 * so the order of calls matters: a read without a position continues where the last operation on
 * that handle stopped. Variables are often preset to odd values, to show which ones a failing call
 * leaves alone.
 */
#include "files/file_services.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "testing/test_run.h"

namespace echogrid {
namespace {

using namespace std::string_literals;

constexpr uint8_t kReadOnly = 64 + 0;
// The access code is in the two lowest bits: 66 & 3 is 2, read and write. OpenFile ignores the 64
// above them.
constexpr uint8_t kReadWrite = 64 + 2;

// Byte n of the file is n modulo 251, so that every offset can be told apart.
std::string Numbered(size_t size) {
  std::string bytes(size, '\0');
  // The values repeat from offset 251 on, so two pieces whose offsets differ by a multiple of 251
  // look the same.
  for (size_t n = 0; n < size; ++n) bytes[n] = static_cast<char>(n % 251);
  return bytes;
}

class FileServicesTest : public testing::Test {
 protected:
  uint16_t Open(const std::string& name, uint8_t mode = kReadOnly) {
    // Stays 0 when the open fails, so a caller that does not look at ECode goes on with a handle
    // that the services refuse.
    uint16_t handle = 0;
    OpenFile(console, mode == kReadWrite ? 2 : 0, name + '\0', mode, 0, handle);
    return handle;
  }

  int16_t OpenCode(const std::string& name, uint8_t mode) {
    // A preset value that a failed open must leave in place; the check below compares against it.
    uint16_t handle = 77;
    console.ECode = -1;
    OpenFile(console, 0, name + '\0', mode, 0, handle);
    if (console.ECode != 0) {
      EXPECT_EQ(handle, 77) << name;
    }
    return console.ECode;
  }

  // Has to be declared before the two references, which are bound to its members.
  TestRun test;
  Console& console = test.console;
  FakeFileSystem& files = test.files;
};

// 330 stands for version 3.30. The query sets no ECode, so the 5 survives.
TEST_F(FileServicesTest, ReportsAVersionWithSharing) {
  console.ECode = 5;
  EXPECT_EQ(QueryDosVersion(), 330);
  EXPECT_EQ(console.ECode, 5);
}

TEST_F(FileServicesTest, OpenGivesTheDosCodeOfEachFailure) {
  files.AddFile("/bbs/makewild.dat", "x");
  files.AddFile("/bbs/LOCKED.DAT", "x");
  files.AddFile("/bbs/BAD.DAT", "x");
  files.AddFile("/bbs/BUSY.DAT", "x");
  files.AddDirectory("/bbs/DATA");
  files.AddOther("/bbs/PIPE");
  files.SetReadOnly("/bbs/LOCKED.DAT");
  files.FailOpen("/bbs/BAD.DAT", ErrorKind::kMediaError);
  files.FailOpen("/bbs/BUSY.DAT", ErrorKind::kTooManyOpenFiles);
  struct Case {
    std::string name;
    uint8_t mode;
    int16_t ecode;
  } cases[] = {
      {"MAKEWILD.DAT", kReadOnly, 0},
      {"makewild.dat", kReadWrite, 0},
      {"MISSING.DAT", kReadOnly, 258},
      {"NODIR\\MAKEWILD.DAT", kReadOnly, 259},
      {"D:\\MAKEWILD.DAT", kReadOnly, 258},
      {"LOCKED.DAT", kReadWrite, 261},
      {"LOCKED.DAT", 2, 261},
      {"LOCKED.DAT", kReadOnly, 0},
      {"LOCKED.DAT", 0, 0},
      {"LOCKED.DAT", 64 + 1, 261},
      {"MAKEWILD.DAT", 64 + 3, 268},
      {"DATA", kReadOnly, 261},
      {"PIPE", kReadOnly, 261},
      {"BAD.DAT", kReadOnly, 339},
      {"BUSY.DAT", kReadOnly, 260},
  };
  // Each code is 256 plus a DOS error: 258 file not found, 259 path not found, 260 too many open
  // files, 261 access denied, 268 invalid access code. Mode 64 + 1 is refused on the read-only
  // file because write-only access opens for reading and writing. Mode 64 + 3 is refused before
  // the name is even resolved.
  for (const Case& c : cases) {
    EXPECT_EQ(OpenCode(c.name, c.mode), c.ecode) << c.name << " mode " << int{c.mode};
  }
}

TEST_F(FileServicesTest, NameEndsAtItsNul) {
  files.AddFile("/bbs/MAKEWILD.DAT", "x");
  uint16_t handle = 0;
  // The s suffix keeps the characters after the first NUL; a plain literal would be cut there
  // before OpenFile saw it.
  OpenFile(console, 0, "MAKEWILD.DAT\0\0garbage"s, kReadOnly, 0, handle);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_NE(handle, 0);
}

TEST_F(FileServicesTest, EmptyNameClosesTheHandle) {
  files.AddFile("/bbs/MAKEWILD.DAT", "x");
  uint16_t handle = Open("MAKEWILD.DAT");
  ASSERT_EQ(files.open_count(), 1);
  uint16_t kept = handle;
  // One NUL makes a string of length 1, but the name in front of it is empty, so this closes the
  // handle. The variable keeps its old value, and the caller must not use it again.
  OpenFile(console, 0, "\0"s, kReadOnly, 0, handle);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(handle, kept);
  EXPECT_EQ(files.open_count(), 0);
  // The handle is closed already, so the file system refuses it with 262 (256 + 6, invalid
  // handle). The handle 0 below gets the same code without reaching the file system.
  OpenFile(console, 0, "", kReadOnly, 0, handle);
  EXPECT_EQ(console.ECode, 262);
  uint16_t none = 0;
  OpenFile(console, 0, "", kReadOnly, 0, none);
  EXPECT_EQ(console.ECode, 262);
}

// A close that fails gives its ECode and keeps the host's error for the diagnostics; the
// handle is closed all the same.
TEST_F(FileServicesTest, AFailingCloseGivesItsCode) {
  files.AddFile("/bbs/MAKEWILD.DAT", "x");
  files.FailClose("/bbs/MAKEWILD.DAT", ErrorKind::kMediaError);
  uint16_t handle = Open("MAKEWILD.DAT");
  OpenFile(console, 0, "", kReadOnly, 0, handle);
  EXPECT_EQ(console.ECode, 339);
  EXPECT_EQ(console.host_error.kind, ErrorKind::kMediaError);
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(FileServicesTest, FileSizeLeavesThePositionAtTheStart) {
  files.AddFile("/bbs/CONFDESC.DAT", Numbered(1000));
  files.AddFile("/bbs/EMPTY.DAT", "");
  uint16_t handle = Open("CONFDESC.DAT");
  std::string buffer(4, ' ');
  uint16_t count = 4;
  // Moves the position to 504, so that the read after FileSize returns the first four bytes only
  // if FileSize went back to the start.
  ReadAt(console, handle, 0, 500, buffer, count);
  uint32_t size = 7;
  FileSize(console, handle, size);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(size, 1000u);
  ReadAt(console, handle, 0, 0, buffer, count);
  EXPECT_EQ(buffer, Numbered(4));

  uint16_t empty = Open("EMPTY.DAT");
  FileSize(console, empty, size);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(size, 0u);

  size = 7;
  // 99 is above the standard streams and so passes the first check, but no file is open under it;
  // the seek fails and size keeps its 7.
  FileSize(console, 99, size);
  EXPECT_EQ(console.ECode, 262);
  EXPECT_EQ(size, 7u);
}

TEST_F(FileServicesTest, PositionZeroContinuesFromTheCurrentPosition) {
  files.AddFile("/bbs/CONFDESC.DAT", Numbered(1000));
  uint16_t handle = Open("CONFDESC.DAT");
  std::string buffer(5, ' ');
  uint16_t count = 5;
  ReadAt(console, handle, 0, 10, buffer, count);
  EXPECT_EQ(buffer, Numbered(15).substr(10));
  // Position 0 means "go on from here": after bytes 10 to 14 this reads 15 to 19. ReadAt can
  // therefore not be used to rewind; FileSize does that.
  ReadAt(console, handle, 0, 0, buffer, count);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(buffer, Numbered(20).substr(15));
}

// One read from a file of numbered bytes into a buffer of blanks.
struct ReadCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  std::string name;
  size_t file_size;
  size_t buffer_size;
  uint16_t count;
  uint32_t position;
  uint16_t count_read;
  std::string buffer;  // after the read
};

// GoogleTest finds this function by its name and prints the case through it; otherwise it would
// dump the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class FileServicesReadTest : public FileServicesTest,
                             public testing::WithParamInterface<ReadCase> {};

// ECode is 0 in all the cases, short reads included, so only count tells how much arrived. In the
// second case 1056 - 956 leaves 100 bytes, and the other 856 blanks of the buffer stay. In the
// last, a count of 50 is cut to the 10 bytes of the buffer.
TEST_P(FileServicesReadTest, ReadsWhatTheFileHoldsIntoTheBuffer) {
  const ReadCase& c = GetParam();
  files.AddFile("/bbs/GOMAIL.CFG", Numbered(c.file_size));
  uint16_t handle = Open("GOMAIL.CFG");
  std::string buffer(c.buffer_size, ' ');
  uint16_t count = c.count;
  ReadAt(console, handle, 0, c.position, buffer, count);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(count, c.count_read);
  EXPECT_EQ(buffer, c.buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FileServicesReadTest,
    testing::Values(ReadCase{"WholeCountFromAPosition", 1000, 5, 5, 10, 5, Numbered(15).substr(10)},
                    ReadCase{"ShortReadNearTheEndKeepsTheRestOfTheBuffer", 1056, 956, 956, 956, 100,
                             Numbered(1056).substr(956) + std::string(856, ' ')},
                    ReadCase{"ReadBeyondTheEndGivesNothing", 100, 956, 956, 5000, 0,
                             std::string(956, ' ')},
                    ReadCase{"ReadNeverWritesPastTheBuffer", 100, 10, 50, 0, 10, Numbered(10)}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(FileServicesTest, ReadFailureLeavesTheCount) {
  files.AddFile("/bbs/GOMAIL.CFG", Numbered(2000));
  // The failure comes in the middle of the 956 bytes. ReadAt sets count only after its loop has
  // ended without an error, so count still says 956 and ECode must be looked at first.
  files.FailReadAfter("/bbs/GOMAIL.CFG", 500, ErrorKind::kMediaError);
  uint16_t handle = Open("GOMAIL.CFG");
  std::string buffer(956, ' ');
  uint16_t count = 956;
  ReadAt(console, handle, 0, 0, buffer, count);
  EXPECT_EQ(console.ECode, 339);
  EXPECT_EQ(count, 956);

  ReadAt(console, 99, 0, 0, buffer, count);
  EXPECT_EQ(console.ECode, 262);
  EXPECT_EQ(count, 956);
}

TEST_F(FileServicesTest, CloseHandleClosesWithoutReporting) {
  files.AddFile("/bbs/MAKEWILD.DAT", "x");
  files.FailClose("/bbs/MAKEWILD.DAT", ErrorKind::kMediaError);
  uint16_t handle = Open("MAKEWILD.DAT");
  console.ECode = 5;
  // Takes the file system and not the console, so neither ECode nor host_error can change, even
  // though this close fails.
  CloseHandle(console.host.file_system, handle);
  EXPECT_EQ(files.open_count(), 0);
  EXPECT_TRUE(console.host_error.ok());
  // Closing again, or closing handle 0, has no effect that the caller sees, so cleanup code may
  // call it without keeping track.
  CloseHandle(console.host.file_system, handle);
  CloseHandle(console.host.file_system, 0);
  EXPECT_EQ(console.ECode, 5);
}

}  // namespace
}  // namespace echogrid
