// The Windows file system's outputs on the real file system: places by full path, temporary
// files beside the target, replacement by full names, and whole appends under a lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "host/replaced_file.h"
#include "testing/win32_scratch.h"
#include "win32/host_win32.h"

namespace echogrid {
namespace {

// Exercises the Windows FileSystem through real files in a scratch folder and checks the results
// with independent Win32 calls. The tests reach it in two ways: Replace and Append run a whole
// output from placing to release, while other tests call the steps one by one so that they can
// swap, rename or lock files in between. In the stepwise tests a place comes first, then a
// temporary file or an append, and the place is released at the end. Folder listings and file
// identities then show what was left behind and whether a name still means the same file.
class FileSystemOutputWin32Test : public testing::Test {
 protected:
  FileSystemOutputWin32Test() : folder(scratch.TemporaryFolder()) {}

  std::string In(const std::string& name) const { return folder + "\\" + name; }

  // The names in the folder, sorted.
  std::vector<std::string> Names() {
    std::vector<DirEntry> entries;
    EXPECT_TRUE(files->List(folder, entries).ok());
    std::vector<std::string> names;
    for (const DirEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Gives nullopt when the file cannot be opened or read, so a missing file differs from an empty
  // one, which gives an empty string. A single read takes at most 4096 bytes, so longer files
  // would compare by their beginning alone.
  static std::optional<std::string> Contents(const std::string& path) {
    // Sharing must admit the access that other open handles already have. FILE_SHARE_WRITE lets
    // this open succeed beside a writer that itself shares reading.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(4096, '\0');
    DWORD got = 0;
    bool read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(file);
    if (!read) return std::nullopt;
    // Cuts the buffer to the bytes read; without this the zero padding up to 4096 would make every
    // comparison fail.
    bytes.resize(got);
    return bytes;
  }

  // Writes the bytes as the output of the path, as a run writes its report.
  HostError Replace(const std::string& path, const std::string& bytes) {
    Replacement replacement;
    HostError error = BeginReplacement(*files, OutputName{path, "the report"}, {}, replacement);
    // A failed begin leaves nothing to abandon here. Once it has succeeded, the replacement must
    // end in either AbandonReplacement or CommitReplacement.
    if (!error.ok()) return error;
    error = files->Write(replacement.fd, bytes.data(), bytes.size());
    if (!error.ok()) {
      AbandonReplacement(*files, replacement);
      return error;
    }
    return CommitReplacement(*files, replacement);
  }

  // Returns the first error: a failed PlaceOutput skips the append. The place is released on both
  // paths, also after a failed placing.
  HostError Append(const std::string& path, const std::string& bytes) {
    OutputPlace place;
    HostError error = files->PlaceOutput(path, place);
    if (error.ok()) error = files->AppendWhole(place, bytes);
    files->ReleasePlace(place);
    return error;
  }

  // The expectation does not stop the test, so after a failure the returned id is just the initial
  // one and later comparisons with it mean nothing.
  FileId IdOf(const std::string& path) {
    FileId id;
    EXPECT_TRUE(files->Identify(path, id).ok()) << path;
    return id;
  }

  // Must stay declared before folder: members are initialized in declaration order, and the
  // constructor asks scratch for the folder's path.
  Scratch scratch;
  std::string folder;
  std::unique_ptr<FileSystem> files = MakeWin32FileSystem();
};

// A name relative to the current folder is replaced there as a full one is; a read-only
// target is refused and kept. Nothing but the target is left in the folder.
TEST_F(FileSystemOutputWin32Test, ReportReplacesTheOldOneByAnyName) {
  struct Case {
    std::string name;
    std::optional<std::string> old;
    DWORD attributes;
    ErrorKind error;
    std::string left;
  } cases[] = {
      {"ECHOGRID.RPT", "old report\r\n", FILE_ATTRIBUTE_NORMAL, ErrorKind::kNone, "new"},
      {"NEW.RPT", std::nullopt, FILE_ATTRIBUTE_NORMAL, ErrorKind::kNone, "new"},
      {"LOCKED.RPT", "kept\r\n", FILE_ATTRIBUTE_READONLY, ErrorKind::kAccessDenied, "kept\r\n"},
  };
  // The current folder belongs to the whole process. Replace gets the bare name while the checks
  // use the full path from In, so a result written elsewhere would be noticed.
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  for (const Case& c : cases) {
    if (c.old) {
      ASSERT_TRUE(Scratch::File(In(c.name), *c.old, c.attributes));
    }
    EXPECT_EQ(Replace(c.name, "new").kind, c.error) << c.name;
    EXPECT_EQ(Contents(In(c.name)), c.left) << c.name;
    // Holds for the refused case too: after LOCKED.RPT is denied, no temporary file may remain
    // beside it.
    EXPECT_EQ(Names(), std::vector<std::string>{c.name}) << c.name;
    // Empties the folder for the next case, since the check above expects exactly one name.
    RemoveTree(In(c.name));
  }
}

TEST_F(FileSystemOutputWin32Test, PlaceHoldsTheFullPathAndTheIdentities) {
  ASSERT_TRUE(Scratch::File(In("ECHOGRID.RPT"), "old"));
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  OutputPlace old;
  ASSERT_TRUE(files->PlaceOutput("echogrid.rpt", old).ok());
  // The folder number stands for something held until ReleasePlace, which sets it back to -1 as
  // checked at the end.
  EXPECT_GE(old.folder, 3);
  EXPECT_TRUE(old.exists);
  EXPECT_EQ(old.file_id, IdOf(In("ECHOGRID.RPT")));
  EXPECT_EQ(IdOf(old.path), old.file_id) << old.path;
  // Accepts a path that begins with two backslashes or with a drive: for C:\X the two characters
  // from index 1 are a colon and a backslash.
  EXPECT_TRUE(old.path.starts_with("\\\\") || old.path.substr(1, 2) == ":\\") << old.path;
  EXPECT_EQ(old.folder_id, IdOf(folder));
  EXPECT_NE(old.folder_id, old.file_id);
  // The file was placed by its lower-case name, so either spelling is accepted. CompareStringA
  // returns 0 on failure and CSTR_EQUAL on a match, hence the comparison with the constant; -1
  // marks null-terminated strings.
  EXPECT_TRUE(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, old.name.c_str(), -1,
                             "ECHOGRID.RPT", -1) == CSTR_EQUAL)
      << old.name;
  OutputPlace fresh;
  ASSERT_TRUE(files->PlaceOutput("NEW.RPT", fresh).ok());
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(fresh.name, "NEW.RPT");
  EXPECT_EQ(fresh.folder_id, old.folder_id);
  // Two places in one folder share its identity but not its number, so one can be released while
  // the other is in use.
  EXPECT_NE(fresh.folder, old.folder);
  EXPECT_TRUE(fresh.path.ends_with("\\NEW.RPT")) << fresh.path;
  files->ReleasePlace(old);
  files->ReleasePlace(fresh);
  EXPECT_EQ(old.folder, -1);
}

TEST_F(FileSystemOutputWin32Test, PlaceKnowsTheFilesThatWereOpened) {
  ASSERT_TRUE(Scratch::File(In("HUB1.CFG"), "hub"));
  ASSERT_TRUE(Scratch::File(In("HUB2.CFG"), "hub"));
  OutputPlace place;
  ASSERT_TRUE(files->PlaceOutput(In("HUB1.CFG"), place).ok());
  EXPECT_FALSE(place.read_by_run);
  files->ReleasePlace(place);
  int fd = -1;
  // Opened in lower case and closed again before the next placing: the mark must follow the file,
  // not the spelling, and outlast the handle. HUB2.CFG has the same bytes but was never opened, so
  // it stays unmarked.
  ASSERT_TRUE(files->Open(In("hub1.cfg"), OpenAccess::kRead, fd).ok());
  ASSERT_TRUE(files->Close(fd).ok());
  ASSERT_TRUE(files->PlaceOutput(In("HUB1.CFG"), place).ok());
  EXPECT_TRUE(place.read_by_run);
  files->ReleasePlace(place);
  ASSERT_TRUE(files->PlaceOutput(In("HUB2.CFG"), place).ok());
  EXPECT_FALSE(place.read_by_run);
  files->ReleasePlace(place);
}

TEST_F(FileSystemOutputWin32Test, WhatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
  scratch.Folder(In("FOLDER.RPT"));
  for (const std::string& path : {In("FOLDER.RPT"), std::string("NUL")}) {
    OutputPlace place;
    HostError error = files->PlaceOutput(path, place);
    EXPECT_EQ(error.kind, ErrorKind::kAccessDenied) << path;
    EXPECT_EQ(error.dos_error, 5) << path;
    EXPECT_EQ(place.refusal, "is no regular file") << path;
    // A refused place holds no folder, which is why the loop goes on without ReleasePlace.
    EXPECT_EQ(place.folder, -1) << path;
    EXPECT_EQ(Replace(path, "new").kind, ErrorKind::kAccessDenied) << path;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"FOLDER.RPT"});
}

TEST_F(FileSystemOutputWin32Test, TemporaryFilesHaveNamesNoOneCanGuessBesideTheTarget) {
  OutputPlace first;
  OutputPlace second;
  int first_fd = -1;
  int second_fd = -1;
  ASSERT_TRUE(files->PlaceOutput(In("ECHOGRID.RPT"), first).ok());
  ASSERT_TRUE(files->PlaceOutput(In("ECHOGRID.RPT"), second).ok());
  ASSERT_TRUE(files->CreateTemporary(first, first_fd).ok());
  ASSERT_TRUE(files->CreateTemporary(second, second_fd).ok());
  // A dot, the target's name, a dot and sixteen lower-case hex digits, as in
  // .ECHOGRID.RPT.0123456789abcdef. regex_match demands that the whole name fits.
  const std::regex kTemporaryName("\\.ECHOGRID\\.RPT\\.[0-9a-f]{16}");
  EXPECT_TRUE(std::regex_match(first.temporary, kTemporaryName)) << first.temporary;
  EXPECT_TRUE(std::regex_match(second.temporary, kTemporaryName)) << second.temporary;
  EXPECT_NE(first.temporary, second.temporary);
  EXPECT_EQ(IdOf(In(first.temporary)), first.temporary_id);
  EXPECT_NE(first.temporary_id, second.temporary_id);
  std::vector<std::string> both{first.temporary, second.temporary};
  // The order of the two generated names is not known beforehand, while Names returns them sorted.
  std::sort(both.begin(), both.end());
  EXPECT_EQ(Names(), both);
  // Closed before the removal, because on Windows a deleted file can keep its name in the folder
  // while a handle is still open.
  ASSERT_TRUE(files->Close(first_fd).ok());
  files->RemoveTemporary(first);
  EXPECT_TRUE(first.temporary.empty());
  EXPECT_EQ(Names(), std::vector<std::string>{second.temporary});
  ASSERT_TRUE(files->Close(second_fd).ok());
  files->RemoveTemporary(second);
  EXPECT_EQ(Names(), std::vector<std::string>{});
  files->ReleasePlace(first);
  files->ReleasePlace(second);
}

// A file that took the temporary file's name is another user's.
TEST_F(FileSystemOutputWin32Test, RemovingTheTemporaryFileLeavesAnotherFileOfItsName) {
  OutputPlace place;
  int fd = -1;
  ASSERT_TRUE(files->PlaceOutput(In("ECHOGRID.RPT"), place).ok());
  ASSERT_TRUE(files->CreateTemporary(place, fd).ok());
  ASSERT_TRUE(files->Close(fd).ok());
  // Copied because RemoveTemporary may clear the name in the place, and the check at the end still
  // needs it.
  std::string name = place.temporary;
  ASSERT_TRUE(Scratch::File(In("OTHER"), "someone else's"));
  // The name stays the same but the file behind it changes, so a removal that went by name alone
  // would delete the wrong file.
  ASSERT_TRUE(MoveFileExA(In("OTHER").c_str(), In(name).c_str(), MOVEFILE_REPLACE_EXISTING));
  files->RemoveTemporary(place);
  files->ReleasePlace(place);
  EXPECT_EQ(Contents(In(name)), "someone else's");
}

// Another user renamed the open temporary file away and put another file under its name.
TEST_F(FileSystemOutputWin32Test, AnotherFileUnderTheTemporaryNameIsNotRenamedOverTheTarget) {
  ASSERT_TRUE(Scratch::File(In("OLD.RPT"), "old"));
  for (std::string target : {"OLD.RPT", "NEW.RPT"}) {
    OutputPlace place;
    int fd = -1;
    ASSERT_TRUE(files->PlaceOutput(In(target), place).ok()) << target;
    ASSERT_TRUE(files->CreateTemporary(place, fd).ok()) << target;
    std::string name = place.temporary;
    // The rename succeeds although fd is still open, so the open handle does not pin the name.
    // That is why ReplaceTarget has to notice the change, both over an existing target and where
    // there is none.
    ASSERT_TRUE(MoveFileExA(In(name).c_str(), In("AWAY").c_str(), 0)) << target;
    ASSERT_TRUE(Scratch::File(In(name), "someone else's")) << target;
    EXPECT_EQ(files->ReplaceTarget(place, fd).kind, ErrorKind::kAccessDenied) << target;
    files->Close(fd);
    files->RemoveTemporary(place);
    files->ReleasePlace(place);
    EXPECT_EQ(Contents(In(name)), "someone else's") << target;
    // Both leftovers go before the next round; AWAY must be free again, as the rename does not
    // replace an existing file.
    RemoveTree(In(name));
    RemoveTree(In("AWAY"));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD.RPT"});
  EXPECT_EQ(Contents(In("OLD.RPT")), "old");
}

// The log that was placed is appended to, not a file that took its name since.
TEST_F(FileSystemOutputWin32Test, AnAppendGoesToNoOtherFileThanThePlacedOne) {
  ASSERT_TRUE(Scratch::File(In("ECHOGRID.LOG"), "placed\r\n"));
  OutputPlace place;
  ASSERT_TRUE(files->PlaceOutput(In("ECHOGRID.LOG"), place).ok());
  // Shows that the place works before the swap, so the later refusal comes from the changed file.
  // This text went into the file that is then replaced, so it is missing from the final contents.
  ASSERT_TRUE(files->AppendWhole(place, "first\r\n").ok());
  ASSERT_TRUE(Scratch::File(In("OTHER"), "someone else's\r\n"));
  ASSERT_TRUE(
      MoveFileExA(In("OTHER").c_str(), In("ECHOGRID.LOG").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(files->AppendWhole(place, "second\r\n").kind, ErrorKind::kAccessDenied);
  files->ReleasePlace(place);
  EXPECT_EQ(Contents(In("ECHOGRID.LOG")), "someone else's\r\n");
}

// Over an old target the file is closed by the replacement; over none it is closed by
// Close. Either way the file is shut afterwards and its number let go.
TEST_F(FileSystemOutputWin32Test, CloseAfterTheReplacementShutsTheFileAndLetsItsNumberGo) {
  ASSERT_TRUE(Scratch::File(In("OLD.RPT"), "old"));
  for (std::string name : {"OLD.RPT", "NEW.RPT"}) {
    OutputPlace place;
    int fd = -1;
    ASSERT_TRUE(files->PlaceOutput(In(name), place).ok()) << name;
    ASSERT_TRUE(files->CreateTemporary(place, fd).ok()) << name;
    ASSERT_TRUE(files->Write(fd, "new", 3).ok()) << name;
    ASSERT_TRUE(files->ReplaceTarget(place, fd).ok()) << name;
    EXPECT_TRUE(place.temporary.empty()) << name;
    EXPECT_TRUE(files->Close(fd).ok()) << name;
    // The first Close succeeds even where the replacement has already shut the file; the second
    // must find the number unknown.
    EXPECT_EQ(files->Close(fd).kind, ErrorKind::kInvalidHandle) << name;
    // With the temporary name already empty this must do nothing; the contents read below show
    // that the new target survives.
    files->RemoveTemporary(place);
    files->ReleasePlace(place);
    // A share mode of 0 makes the open fail while another handle has the file open for reading,
    // writing or deleting, so success proves that it was shut.
    HANDLE unshared =
        CreateFileA(In(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(unshared, INVALID_HANDLE_VALUE) << name << " is still open";
    ::CloseHandle(unshared);
    EXPECT_EQ(Contents(In(name)), "new") << name;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"NEW.RPT", "OLD.RPT"}));
}

TEST_F(FileSystemOutputWin32Test, AppendsGoWholeToTheEndAndAReadOnlyFileIsRefused) {
  EXPECT_TRUE(Append(In("ECHOGRID.LOG"), "first\r\n").ok());
  // The lower-case name reaches the file that the first append created, so the folder keeps one
  // log under its first spelling.
  EXPECT_TRUE(Append(In("echogrid.log"), "second\r\n").ok());
  EXPECT_EQ(Contents(In("ECHOGRID.LOG")), "first\r\nsecond\r\n");
  ASSERT_TRUE(Scratch::File(In("LOCKED.LOG"), "kept\r\n", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Append(In("LOCKED.LOG"), "refused\r\n").kind, ErrorKind::kAccessDenied);
  EXPECT_EQ(Contents(In("LOCKED.LOG")), "kept\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ECHOGRID.LOG", "LOCKED.LOG"}));
}

// The lock of another program's handle keeps the append waiting; a write into the locked
// file without the lock would fail instead.
TEST_F(FileSystemOutputWin32Test, AppendWaitsForTheLockOfAnotherRun) {
  ASSERT_TRUE(Scratch::File(In("ECHOGRID.LOG"), "first\r\n"));
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE other = CreateFileA(In("ECHOGRID.LOG").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // Zeroed, so the lock starts at offset 0; with both length halves at MAXDWORD it covers the file
  // and whatever is appended past its end.
  OVERLAPPED whole{};
  ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
  // Atomic because this thread reads it while the other may write it. The plain error is read only
  // after the join.
  std::atomic<bool> done = false;
  HostError error;
  std::thread append([&] {
    error = Append(In("ECHOGRID.LOG"), "second\r\n");
    done = true;
  });
  Sleep(200);
  EXPECT_FALSE(done);
  // Must come before the join: the append waits for this lock, and joining first would hang the
  // test.
  UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &whole);
  append.join();
  ::CloseHandle(other);
  EXPECT_TRUE(error.ok()) << error.system_error;
  EXPECT_EQ(Contents(In("ECHOGRID.LOG")), "first\r\nsecond\r\n");
}

TEST_F(FileSystemOutputWin32Test, IdentityIsTheFilesOwnUnderEachName) {
  ASSERT_TRUE(Scratch::File(In("A.DAT"), "a"));
  ASSERT_TRUE(Scratch::File(In("B.DAT"), "b"));
  EXPECT_EQ(IdOf(In("a.dat")), IdOf(In("A.DAT")));
  EXPECT_NE(IdOf(In("A.DAT")), IdOf(In("B.DAT")));
  // A trailing backslash on a folder's path must not change its identity.
  EXPECT_EQ(IdOf(folder + "\\"), IdOf(folder));
  FileId id;
  EXPECT_EQ(files->Identify(In("MISSING.DAT"), id).kind, ErrorKind::kFileNotFound);
}

}  // namespace
}  // namespace echogrid
