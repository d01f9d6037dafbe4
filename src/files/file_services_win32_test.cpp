// The Windows file system under the file services and the text files: the system's
// errors as ECodes and run-time errors, deny-none opens, and no prompt for a drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/file_services.h"
#include "host/runtime_error.h"
#include "host/text_file.h"
#include "testing/test_run.h"
#include "testing/win32_scratch.h"

namespace echogrid {
namespace {

// The sharing mode sits in bits 4 to 6 and the access in the low bits: 64 is 4 * 16 + 0, and 66 is
// 4 * 16 + 2.
constexpr uint8_t kReadShared = 64;       // deny-none + read only
constexpr uint8_t kReadWriteShared = 66;  // deny-none + read and write

// Runs the real file services and text files against a temporary folder on the system's own file
// system.
class FileSystemWin32Test : public testing::Test {
 protected:
  FileSystemWin32Test() : folder(scratch.TemporaryFolder()) {}

  std::string In(const std::string& name) const { return folder + "\\" + name; }

  // The ECode of an open, with the handle it gave (0 when none).
  int16_t Open(const std::string& name, uint8_t open_mode, uint16_t& handle) {
    // OpenFile leaves the handle alone when it fails, so the 0 set here is what a failed open
    // reports.
    handle = 0;
    OpenFile(console, 0, name + '\0', open_mode, 0, handle);
    return console.ECode;
  }

  // The order of these members matters: folder is built from scratch, and console from t.host.
  Scratch scratch;
  std::string folder;
  Win32TestHost t;
  Console console{t.host};
};

TEST_F(FileSystemWin32Test, FailedOpensGiveTheSystemsCodeAndKeepTheHandle) {
  // A directory with a file's name: it exists, yet opening it is denied. The codes below are 256
  // plus the DOS error: 2 for a missing file, 3 for a missing directory, 5 for access denied.
  scratch.Folder(In("FOLDER.DAT"));
  struct Case {
    std::string name;
    uint8_t open_mode;
    int16_t ecode;
  } cases[] = {
      {In("MISSING.DAT"), kReadShared, 258},
      {In("NOWHERE\\MISSING.DAT"), kReadShared, 259},
      {In("FOLDER.DAT"), kReadShared, 261},
      {"NUL", kReadShared, 261},
  };
  for (const Case& c : cases) {
    // A value that OpenFile must not touch. The test calls it directly because Open would set the
    // handle to 0 first.
    uint16_t handle = 77;
    OpenFile(console, 0, c.name + '\0', c.open_mode, 0, handle);
    EXPECT_EQ(console.ECode, c.ecode) << c.name;
    EXPECT_EQ(handle, 77) << c.name;
  }
}

// Wine keeps the attribute in the file's permissions, which do not bind root.
TEST_F(FileSystemWin32Test, ReadOnlyFileOpensForReadingOnly) {
  ASSERT_TRUE(Scratch::File(In("READONLY.DAT"), "x", FILE_ATTRIBUTE_READONLY));
  // Tries the write with the system's own call first, since the refusal expected below only comes
  // where the attribute is enforced.
  HANDLE writable =
      CreateFileA(In("READONLY.DAT").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (writable != INVALID_HANDLE_VALUE) {
    ::CloseHandle(writable);
    GTEST_SKIP() << "the system lets this user write to read-only files";
  }
  uint16_t handle = 77;
  // Asking for read and write on a read-only file is refused as a whole, 256 + 5; the handle stays
  // at the 0 that Open set, not at 77.
  EXPECT_EQ(Open(In("READONLY.DAT"), kReadWriteShared, handle), 261);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(Open(In("readonly.dat"), kReadShared, handle), 0);
  // A handle of 3 or more cannot be mistaken for the 0 that stands for a failed open.
  EXPECT_GE(handle, 3);
}

TEST_F(FileSystemWin32Test, OpensShareTheFileWithOtherPrograms) {
  ASSERT_TRUE(Scratch::File(In("CONFDESC.DAT"), "0123456789"));
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // Windows checks sharing both ways: a later open must allow the access already held here,
  // reading and writing, or it fails. The console's open therefore succeeds only if it shares
  // both.
  HANDLE bbs = CreateFileA(In("CONFDESC.DAT").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(bbs, INVALID_HANDLE_VALUE);
  uint16_t handle = 0;
  EXPECT_EQ(Open(In("CONFDESC.DAT"), kReadWriteShared, handle), 0);
  std::string buffer(4, ' ');
  uint16_t count = 4;
  // Four bytes from offset 6 of the ten are "6789".
  ReadAt(console, handle, 0, 6, buffer, count);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(buffer, "6789");
  // The check the other way round: while the console holds its handle, another program can still
  // open the file for writing.
  HANDLE later =
      CreateFileA(In("CONFDESC.DAT").c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(later, INVALID_HANDLE_VALUE);
  ::CloseHandle(later);
  ::CloseHandle(bbs);
  // A name that is empty up to its NUL makes OpenFile close the handle instead of opening a file.
  OpenFile(console, 0, std::string(1, '\0'), 0, 0, handle);
  EXPECT_EQ(console.ECode, 0);
}

TEST_F(FileSystemWin32Test, FileHeldWithoutSharingIsASharingViolation) {
  ASSERT_TRUE(Scratch::File(In("MAKEWILD.DAT"), "x"));
  // Share mode 0 shuts out further opens until this handle is closed, so even a deny-none read
  // fails, with 288 = 256 + 32.
  HANDLE held =
      CreateFileA(In("MAKEWILD.DAT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  uint16_t handle = 0;
  EXPECT_EQ(Open(In("MAKEWILD.DAT"), kReadShared, handle), 288);
  ::CloseHandle(held);
}

TEST_F(FileSystemWin32Test, SizeReadsAndClosesByHandle) {
  ASSERT_TRUE(Scratch::File(In("GOMAIL.CFG"), std::string(1000, 'g')));
  ASSERT_TRUE(Scratch::File(In("EMPTY.CFG"), ""));
  uint16_t handle = 0;
  ASSERT_EQ(Open(In("gomail.cfg"), kReadShared, handle), 0);
  uint32_t size = 1;
  FileSize(console, handle, size);
  EXPECT_EQ(size, 1000u);
  std::string buffer(956, '.');
  uint16_t count = 956;
  // count goes in as the bytes wanted and comes back as the bytes read: from offset 956 of 1000
  // only 44 are left.
  ReadAt(console, handle, 0, 956, buffer, count);
  EXPECT_EQ(count, 44);
  // Byte 43 is the last one read and byte 44 still holds the filler: a short read leaves the rest
  // of the buffer as it was.
  EXPECT_EQ(buffer.substr(43, 2), "g.");
  count = 10;
  // Reading past the end is no error; only the count of 0 tells it.
  ReadAt(console, handle, 0, 5000, buffer, count);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_EQ(count, 0);
  OpenFile(console, 0, std::string(1, '\0'), 0, 0, handle);
  EXPECT_EQ(console.ECode, 0);
  // The second close finds no open file and gives 262 = 256 + 6, as handle 0 does below for both
  // closing and asking the size.
  OpenFile(console, 0, std::string(1, '\0'), 0, 0, handle);
  EXPECT_EQ(console.ECode, 262);
  uint16_t no_file = 0;
  OpenFile(console, 0, std::string(1, '\0'), 0, 0, no_file);
  EXPECT_EQ(console.ECode, 262);
  FileSize(console, no_file, size);
  EXPECT_EQ(console.ECode, 262);
  uint16_t empty = 0;
  ASSERT_EQ(Open(In("EMPTY.CFG"), kReadShared, empty), 0);
  // A size of 0 is a valid answer here; the ECode of 0 tells it from a failure.
  FileSize(console, empty, size);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(console.ECode, 0);
}

TEST_F(FileSystemWin32Test, TextFilesWriteCrLfAppendAndReadBack) {
  TextFiles& files = console.text_files;
  int report = files.OpenOutput(In("ECHOGRID.RPT"));
  files.WriteLine(report, "first");
  files.Close(report);
  // The other spelling reaches the same file, since the system's names ignore case.
  int log = files.OpenAppend(In("echogrid.rpt"));
  files.WriteLine(log, "second");
  files.Close(log);
  int input = files.OpenInput(In("ECHOGRID.RPT"));
  EXPECT_EQ(ReadWholeLine(files, input), "first");
  EXPECT_EQ(ReadWholeLine(files, input), "second");
  EXPECT_TRUE(files.AtEnd(input));
  files.Close(input);
  uint16_t handle = 0;
  ASSERT_EQ(Open(In("ECHOGRID.RPT"), kReadShared, handle), 0);
  // Room for more than the file holds: 7 bytes for "first" with its CR LF and 8 for "second" make
  // 15, which count then gives.
  std::string bytes(20, ' ');
  uint16_t count = 20;
  ReadAt(console, handle, 0, 0, bytes, count);
  EXPECT_EQ(bytes.substr(0, count), "first\r\nsecond\r\n");
  // Text files report a failure by throwing a RuntimeError, where the file services set ECode; 53
  // stands for a file not found.
  try {
    files.OpenInput(In("MISSING.CFG"));
    ADD_FAILURE() << "a missing file opened";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number, 53);
  }
}

// The system's replace operation: a new report takes the old one's place whole, an
// unfinished one leaves it as it was, and a read-only one is refused; nothing else is left.
TEST_F(FileSystemWin32Test, AReportReplacesTheOldOneOnlyWhenItIsWhole) {
  TextFiles& files = console.text_files;
  ASSERT_TRUE(Scratch::File(In("ECHOGRID.RPT"), "old report\r\n"));
  int report = files.OpenOutput(In("ECHOGRID.RPT"));
  files.WriteLine(report, "unfinished");
  // Ends the output without the Close that puts a report in place. The reading below expects "new
  // report" as the only line.
  files.CloseAll();
  report = files.OpenOutput(In("ECHOGRID.RPT"));
  files.WriteLine(report, "new report");
  files.Close(report);
  int input = files.OpenInput(In("ECHOGRID.RPT"));
  EXPECT_EQ(ReadWholeLine(files, input), "new report");
  EXPECT_TRUE(files.AtEnd(input));
  files.Close(input);
  ASSERT_TRUE(Scratch::File(In("LOCKED.RPT"), "kept\r\n", FILE_ATTRIBUTE_READONLY));
  // Opening the output succeeds even though the old report is read-only; the refusal, error 70,
  // comes from Close, when the replacement is made.
  report = files.OpenOutput(In("LOCKED.RPT"));
  files.WriteLine(report, "refused");
  try {
    files.Close(report);
    ADD_FAILURE() << "a read-only report was replaced";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number, 70);
  }
  // A temporary file left behind by one of the three outputs would show here as a further name.
  // The names are sorted so that the directory's order does not matter.
  std::vector<DirEntry> entries;
  ASSERT_TRUE(t.files->List(folder, entries).ok());
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ECHOGRID.RPT", "LOCKED.RPT"}));
}

// A file of the run, found by its identity under another spelling of its name: the input
// that the run reads, and a guarded log, are never written onto; nothing is made.
TEST_F(FileSystemWin32Test, AnOutputOntoAFileOfTheRunIsRefused) {
  TextFiles& files = console.text_files;
  ASSERT_TRUE(Scratch::File(In("HUB1.CFG"), "hub\r\n"));
  ASSERT_TRUE(Scratch::File(In("ECHOGRID.LOG"), "log\r\n"));
  OutputGuard guard;
  Guard(guard, In("ECHOGRID.LOG"), "the log");
  // Having been opened for input once is enough: the file counts as read by the run even after it
  // is closed.
  files.Close(files.OpenInput(In("HUB1.CFG")));
  // The names are spelled in lower case, unlike the files made above, so comparing the names byte
  // by byte would miss them.
  struct Case {
    std::string name;
    bool append;
    std::string refusal;
  } cases[] = {
      {In("hub1.cfg"), false, "is a file that this run reads"},
      {In("hub1.cfg"), true, "is a file that this run reads"},
      {In("echogrid.log"), false, "is the log"},
  };
  for (const Case& c : cases) {
    try {
      c.append ? files.OpenAppend(c.name, guard, "the report")
               : files.OpenOutput(c.name, guard, "the report");
      ADD_FAILURE() << c.name << " was opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number, kPermissionDenied) << c.name;
      EXPECT_EQ(error.refusal, c.refusal) << c.name;
    }
  }
  // Opened as "the log", the description it is guarded under, the same file is let through; the
  // old line stays ahead of the new one.
  int log = files.OpenAppend(In("echogrid.log"), guard, "the log");
  files.WriteLine(log, "entry");
  files.Close(log);
  int input = files.OpenInput(In("ECHOGRID.LOG"));
  EXPECT_EQ(ReadWholeLine(files, input), "log");
  EXPECT_EQ(ReadWholeLine(files, input), "entry");
  files.Close(input);
  std::vector<DirEntry> entries;
  ASSERT_TRUE(t.files->List(folder, entries).ok());
  // Still the two files made at the start: the refused opens added nothing.
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(FileSystemWin32Test, ADriveThatIsNotThereFailsWithoutAPrompt) {
  Win32Host windows;
  // The error mode belongs to the process. With these flags the system returns the error to the
  // caller instead of showing a message box and waiting for an answer.
  EXPECT_TRUE(GetErrorMode() & SEM_FAILCRITICALERRORS);
  EXPECT_TRUE(GetErrorMode() & SEM_NOOPENFILEERRORBOX);
  // Looks from Z: downwards for a letter without a root directory; if Z: is in use, Y: is tried
  // next. Reaching D: means none was found, and the test stops there.
  char letter = 'Z';
  while (letter > 'D' &&
         GetDriveTypeA((std::string(1, letter) + ":\\").c_str()) != DRIVE_NO_ROOT_DIR) {
    --letter;
  }
  ASSERT_GT(letter, 'D');
  uint16_t handle = 0;
  int16_t ecode = Open(std::string(1, letter) + ":\\MAKEWILD.DAT", kReadShared, handle);
  // Which error a missing drive gives depends on the system: 256 plus 2 (file), 3 (path), 15
  // (invalid drive) or 21 (not ready).
  EXPECT_TRUE(ecode == 258 || ecode == 259 || ecode == 271 || ecode == 277) << ecode;
}

TEST_F(FileSystemWin32Test, CurrentDirectoryHasItsDrive) {
  // This changes the directory of the whole process, not only of the console.
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  std::string current = t.files->CurrentDirectory();
  EXPECT_EQ(current.substr(1, 2), ":\\");
  EXPECT_EQ(GetFileAttributesA(current.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace echogrid
