// Whole runs over the full BBS with faults injected into the file system: a full disk, read
// errors, device errors, failing closes and refused access, on the data files, the report
// and the log.
// Each case gives the exit status, the error rows of the screen, the log entry (or none)
// and the number of bells, which counts the entries into the error trap.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/run_sequence.h"
#include "testing/bbs_files.h"
#include "testing/full_bbs.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

// The rows are searched for these texts as substrings, so their column on the screen is not
// checked.
constexpr char kPleaseWriteDown[] = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
// Goes with failures that show a traceback, also when the log could not be written afterwards. The
// 15-second text goes with the disk error messages.
constexpr char kFiveSeconds[] = " Program will terminate in 5 seconds - or strike any key ";
constexpr char kFifteenSeconds[] = "Program will terminate in 15 seconds - or strike any key";
constexpr char kRefused[] = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
constexpr char kDoorOpen[] = "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
constexpr char kFaulty[] = "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
// Put in as an existing log where the new entry cannot be written. The file must then still hold
// exactly this text.
constexpr char kOldLog[] = "\r\n-----------------------\r\nan entry of an earlier run\r\n";

// One change made to the files before the run. The kind decides which of the other members count;
// the small functions below fill in just those, so the table never has to spell out the unused
// ones.
struct Injection {
  enum Kind {
    kFailOpen,
    kFailReadAfter,
    kFailWrite,
    kFailClose,
    kSpaceLeft,
    kReadOnly,
    kFile
  } kind;
  std::string name;  // in /bbs
  ErrorKind error = ErrorKind::kNone;
  // Two meanings by kind: for kFailReadAfter the bytes that can be read before the error comes,
  // for kSpaceLeft the room left on the whole disk.
  size_t bytes = 0;
  std::string contents = "";  // of a file put there first (kFile)
};

struct Fault {
  std::string label;
  std::vector<Injection> injections;
  // A row left out is a claim too: the test demands that it be blank. A disk error that also
  // showed a traceback in row 21 would fail.
  std::vector<std::pair<int, std::string>> rows;  // rows 20 to 23 not named are blank
  // No value means that the run writes no entry; log_file_after then tells what the log file has
  // to be.
  std::optional<std::vector<std::string>> log;    // the entry's lines after the time line
  // One pass through the error trap rings twice, so 2 is the usual count, 4 means that writing the
  // log failed and led into the trap again, and 0 that the trap was not entered.
  int bells = 2;
  // No value here demands that no log file exists at all, not even an empty one. A text demands
  // that the old log still holds exactly that.
  std::optional<std::string> log_file_after = std::nullopt;  // when there is no entry
};

std::ostream& operator<<(std::ostream& out, const Fault& c) { return out << c.label; }

Injection FailOpen(const std::string& name, ErrorKind error) {
  return {Injection::kFailOpen, name, error};
}
Injection FailReadAfter(const std::string& name, size_t bytes, ErrorKind error) {
  return {Injection::kFailReadAfter, name, error, bytes};
}
Injection FailWrite(const std::string& name, ErrorKind error) {
  return {Injection::kFailWrite, name, error};
}
Injection FailClose(const std::string& name, ErrorKind error) {
  return {Injection::kFailClose, name, error};
}
// The name stays empty because the limit holds for the whole file system: with 0 bytes left, the
// report and the log both fail.
Injection DiskFull() { return {Injection::kSpaceLeft, "", ErrorKind::kNone, 0}; }
Injection ReadOnly(const std::string& name) { return {Injection::kReadOnly, name}; }
// Not a fault in itself. It supplies a file for the run to meet, such as an old report or a
// MAKEWILD.DAT without a usable count.
Injection File(const std::string& name, const std::string& contents) {
  return {Injection::kFile, name, ErrorKind::kNone, 0, contents};
}

// Run-time errors below 70: the traceback line and the log entry.
Fault Logged(const std::string& label, std::vector<Injection> injections, int error_number) {
  // Error 61 gives " ++ TRACEBACK: 61". The same text is expected in row 21 and as the only line
  // of the log entry after its time line.
  std::string traceback = " ++ TRACEBACK: " + std::to_string(error_number);
  return {label,
          std::move(injections),
          {{21, traceback}, {22, kPleaseWriteDown}, {23, kFiveSeconds}},
          std::vector<std::string>{traceback}};
}

// Disk errors 70 to 72: their message, the 15-second line, no log entry.
Fault DiskError(const std::string& label, std::vector<Injection> injections,
                const std::string& message) {
  // Leaves rows 20 and 21 unnamed, so both must be blank, and keeps the default of one pass
  // through the trap.
  return {label, std::move(injections), {{22, message}, {23, kFifteenSeconds}}, std::nullopt};
}

// A file service's ECode: shown with the element number, no beep, no wait, no log entry.
Fault ECodeShown(const std::string& label, std::vector<Injection> injections, int ecode,
                 int element) {
  // ECode 339 on element 7 gives "ECode error: 339, Element: 7" in row 22. Row 23 is not named, so
  // a countdown text there would fail the case.
  return {label,
          std::move(injections),
          {{22, "ECode error: " + std::to_string(ecode) + ", Element: " + std::to_string(element)}},
          std::nullopt,
          0};
}

const std::string kUnusable = "Unable to determine maximum conference number.";

// The same injected error shows differently by the way a file is read. A media error in
// ECHOGRID.CFG, which is read as text, gives the faulty disk message and the trap's bells; in
// CONFDESC.DAT, a file of records, it gives ECode 339 and no bell.
std::vector<Fault> Faults() {
  // A conference count of 0 ends the run with a logged error. The last two cases use it to reach
  // the writing of the log without any fault on the report.
  const std::string no_count = MakewildBytes("TEST BBS", 0);
  std::vector<Fault> faults = {
      Logged("report on a full disk, log written",
             {FailWrite("ECHOGRID.RPT", ErrorKind::kDiskFull)}, 61),
      Logged("report on a full disk, the old report kept",
             {File("ECHOGRID.RPT", "the old report\r\n"),
              FailWrite("ECHOGRID.RPT", ErrorKind::kDiskFull)},
             61),
      DiskError("report on a faulty disk", {FailWrite("ECHOGRID.RPT", ErrorKind::kMediaError)},
                kFaulty),
      DiskError("report read only", {File("ECHOGRID.RPT", "old"), ReadOnly("ECHOGRID.RPT")},
                kRefused),
      DiskError("control file unreadable",
                {FailReadAfter("ECHOGRID.CFG", 20, ErrorKind::kMediaError)}, kFaulty),
      DiskError("control file closed on a faulty disk",
                {FailClose("ECHOGRID.CFG", ErrorKind::kMediaError)}, kFaulty),
      Logged("control file closed with a device error",
             {FailClose("ECHOGRID.CFG", ErrorKind::kOther)}, 57),
      DiskError("control file refused", {FailOpen("ECHOGRID.CFG", ErrorKind::kAccessDenied)},
                kRefused),
      Logged("control file with too many files open",
             {FailOpen("ECHOGRID.CFG", ErrorKind::kTooManyOpenFiles)}, 67),
      DiskError("TOMCAT.CFG unreadable", {FailReadAfter("TOMCAT.CFG", 5, ErrorKind::kMediaError)},
                kFaulty),
      DiskError("hub file refused", {FailOpen("HUB.CFG", ErrorKind::kAccessDenied)}, kRefused),
      DiskError("hub file drive not ready", {FailOpen("HUB.CFG", ErrorKind::kNotReady)}, kDoorOpen),
      DiskError("hub file closed on a faulty disk", {FailClose("HUB.CFG", ErrorKind::kMediaError)},
                kFaulty),
      DiskError("description file unreadable",
                {FailReadAfter("HUB.DAT", 50, ErrorKind::kMediaError)}, kFaulty),
      ECodeShown("MAKEWILD.DAT unreadable",
                 {FailReadAfter("MAKEWILD.DAT", 100, ErrorKind::kMediaError)}, 339, 0),
      ECodeShown("MAKEWILD.DAT refused", {FailOpen("MAKEWILD.DAT", ErrorKind::kAccessDenied)}, 261,
                 0),
      ECodeShown("MAKEWILD.DAT closed on a faulty disk",
                 {FailClose("MAKEWILD.DAT", ErrorKind::kMediaError)}, 339, 0),
      ECodeShown("POSTLINK file closed on a faulty disk",
                 {FailClose("PLINK.DAT", ErrorKind::kMediaError)}, 339, 7),
      ECodeShown("CONFDESC.DAT unreadable in its second record",
                 {FailReadAfter("CONFDESC.DAT", 1000, ErrorKind::kMediaError)}, 339, 1),
      ECodeShown("WILDMAIL file unreadable",
                 {FailReadAfter("WMAIL.DAT", 1000, ErrorKind::kMediaError)}, 339, 2),
      ECodeShown("GOMAIL file unreadable",
                 {FailReadAfter("GOMAIL.CFG", 100, ErrorKind::kMediaError)}, 339, 5),
      ECodeShown("POSTLINK file unreadable",
                 {FailReadAfter("PLINK.DAT", 150, ErrorKind::kMediaError)}, 339, 4),
  };
  // The log itself cannot be written: the run ends after a second pass through the trap.
  faults.push_back(
      {"report and log on a full disk",
       {DiskFull()},
       {{21, " ++ TRACEBACK: 61"}, {22, "Unable to write ECHOGRID.ERR"}, {23, kFiveSeconds}},
       std::nullopt,
       4,
       std::nullopt});
  // Differs from the case before only in the old log. Row 21 still shows the 61 of the first pass,
  // row 22 tells of the log, and the old entry must survive the failed append.
  faults.push_back(
      {"report and an old log on a full disk",
       {File("ECHOGRID.ERR", kOldLog), DiskFull()},
       {{21, " ++ TRACEBACK: 61"}, {22, "Unable to write ECHOGRID.ERR"}, {23, kFiveSeconds}},
       std::nullopt,
       4,
       kOldLog});
  // The injections are applied in the order of the list, so the old log exists by the time it is
  // made read only. Row 20 keeps the message of the first pass, while rows 22 and 23 come from the
  // second one.
  faults.push_back(
      {"log read only",
       {File("MAKEWILD.DAT", no_count), File("ECHOGRID.ERR", kOldLog), ReadOnly("ECHOGRID.ERR")},
       {{20, kUnusable}, {22, kRefused}, {23, kFifteenSeconds}},
       std::nullopt,
       4,
       kOldLog});
  // No old log is put in and none may be left behind: the failed write must not leave an empty
  // ECHOGRID.ERR.
  faults.push_back(
      {"log on a faulty disk",
       {File("MAKEWILD.DAT", no_count), FailWrite("ECHOGRID.ERR", ErrorKind::kMediaError)},
       {{20, kUnusable}, {22, kFaulty}, {23, kFifteenSeconds}},
       std::nullopt,
       4,
       std::nullopt});
  return faults;
}

void Inject(FullBbsRun& bbs, const Injection& injection) {
  FakeFileSystem& files = bbs.t.files;
  // Also built for kSpaceLeft, which has no name and does not use it.
  std::string path = "/bbs/" + injection.name;
  // Without a default branch, a compiler that checks switches over enumerations can point out a
  // new kind that is not handled here.
  switch (injection.kind) {
    case Injection::kFailOpen:
      files.FailOpen(path, injection.error);
      break;
    case Injection::kFailReadAfter:
      files.FailReadAfter(path, injection.bytes, injection.error);
      break;
    case Injection::kFailWrite:
      files.FailWrite(path, injection.error);
      break;
    case Injection::kFailClose:
      files.FailClose(path, injection.error);
      break;
    case Injection::kSpaceLeft:
      files.SetSpaceLeft(injection.bytes);
      break;
    case Injection::kReadOnly:
      files.SetReadOnly(path);
      break;
    case Injection::kFile:
      files.AddFile(path, injection.contents);
      break;
  }
}

// Every file of the fake file system, by path.
std::map<std::string, std::string> Snapshot(FakeFileSystem& files, const std::string& directory,
                                            std::map<std::string, std::string> found = {}) {
  std::vector<DirEntry> entries;
  files.List(directory, entries);
  for (const DirEntry& entry : entries) {
    // The root is the one directory that ends in "/", and dropping it avoids a double slash: "/"
    // and "bbs" give "/bbs", which with "HUB.CFG" gives "/bbs/HUB.CFG".
    std::string path = (directory == "/" ? "" : directory) + "/" + entry.name;
    if (entry.kind == EntryKind::kDirectory) {
      // The map is moved into the call and comes back with the folder's files added. A folder
      // without files leaves no trace in the result.
      found = Snapshot(files, path, std::move(found));
    } else {
      // An entry that is not a regular file has no contents, but it still gets a place in the map,
      // so its appearing or vanishing shows in a comparison.
      found[path] = files.Contents(path).value_or("<not a file>");
    }
  }
  return found;
}

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, EndsAsTheTableSays) {
  const Fault& c = GetParam();
  FullBbsRun bbs;
  for (const Injection& injection : c.injections) Inject(bbs, injection);
  // Taken after the injections, so files they put in count as part of the starting state.
  std::map<std::string, std::string> before = Snapshot(bbs.t.files, "/");
  ASSERT_EQ(bbs.Run(), 1);
  TestRun& t = bbs.t;
  // Every file is as it was, an old report included, and none was added but the log.
  std::map<std::string, std::string> after = Snapshot(t.files, "/");
  // The log is the one file that may change. It leaves both maps here and is checked on its own
  // further down.
  after.erase("/bbs/ECHOGRID.ERR");
  before.erase("/bbs/ECHOGRID.ERR");
  // Comparing inside EXPECT_TRUE keeps the contents of all the files out of the failure message.
  EXPECT_TRUE(after == before) << "the files changed";
  for (int row = 20; row <= 23; ++row) {
    bool named = false;
    // For an ECode case, which names row 22 alone, this leaves rows 20, 21 and 23 to be checked as
    // blank.
    for (const auto& [expected_row, text] : c.rows) named |= expected_row == row;
    if (!named) {
      EXPECT_EQ(t.TextColumn(row), 0) << "row " << row << ": " << t.Row(row);
    }
  }
  for (const auto& [row, text] : c.rows) {
    EXPECT_NE(t.Row(row).find(text), std::string::npos) << "row " << row << ": " << t.Row(row);
  }
  std::optional<std::string> log = t.files.Contents("/bbs/ECHOGRID.ERR");
  if (c.log) {
    ASSERT_TRUE(log);
    EXPECT_EQ(LogEntryBody(*log), *c.log) << *log;
  } else {
    // Compares two optionals, so it covers both demands: no log file at all, or an old one with
    // its text unchanged.
    EXPECT_EQ(log, c.log_file_after);
  }
  EXPECT_EQ(t.display.bells.size(), static_cast<size_t>(c.bells));
  EXPECT_TRUE(t.display.final_screen);
  // However the run ended, it gave back every file it had open and the table's memory.
  EXPECT_EQ(t.files.open_count(), 0);
  // Must hold on the failing roads too, where the run ends early, and not only after a normal end.
  EXPECT_TRUE(t.table.store.memory.empty());
}

// Shared by both suites of this file. Labels may not differ in punctuation alone, since that is
// replaced by underscores.
std::string FaultName(const testing::TestParamInfo<Fault>& info) {
  std::string name;
  for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(InjectedFaults, FaultTest, testing::ValuesIn(Faults()), FaultName);

// Uses only the label, the injections and the log of a Fault. Each of its cases must have a log
// value, because the test dereferences it without asking.
class TwoFailedRunsTest : public testing::TestWithParam<Fault> {};

// The second run starts from the files the first one left.
TEST_P(TwoFailedRunsTest, LeaveTwoEntriesAndNothingElse) {
  const Fault& c = GetParam();
  FullBbsRun first;
  for (const Injection& injection : c.injections) Inject(first, injection);
  // Holds no log yet, since neither case puts one in. It becomes the expected final state once the
  // two entries are added below.
  std::map<std::string, std::string> before = Snapshot(first.t.files, "/");
  ASSERT_EQ(first.Run(), 1);
  std::string entry = first.t.files.Contents("/bbs/ECHOGRID.ERR").value_or("");
  ASSERT_EQ(LogEntryBody(entry), *c.log);

  FullBbsRun second;
  // Carries over the contents of all the files, the first entry included. Faults are no part of
  // the contents and have to be injected again.
  for (const auto& [path, bytes] : Snapshot(first.t.files, "/")) {
    second.t.files.AddFile(path, bytes);
  }
  for (const Injection& injection : c.injections) {
    // The files put in for the first run have already come over with the snapshot, so only the
    // real faults are repeated.
    if (injection.kind != Injection::kFile) Inject(second, injection);
  }
  ASSERT_EQ(second.Run(), 1);
  std::map<std::string, std::string> after = Snapshot(second.t.files, "/");
  // The second entry must equal the first to the byte, its time line included, and must follow it
  // without anything between. The other files have to be as they were before the first run.
  before["/bbs/ECHOGRID.ERR"] = entry + entry;
  EXPECT_EQ(after, before);
}

// One failure found in the data and one given by the file system; both write an entry. The rows of
// the screen are left empty in the first case because this test does not look at them.
INSTANTIATE_TEST_SUITE_P(
    LoggedFailures, TwoFailedRunsTest,
    testing::Values(Fault{"unusable conference count",
                          {File("MAKEWILD.DAT", MakewildBytes("TEST BBS", 0))},
                          {},
                          std::vector<std::string>{kUnusable}},
                    Logged("control file with too many files open",
                           {FailOpen("ECHOGRID.CFG", ErrorKind::kTooManyOpenFiles)}, 67)),
    FaultName);

// The data files are only read: every one of them read-only still gives a normal run.
TEST(ReadOnlyDataTest, EveryFileReadOnlyGivesTheWholeReport) {
  FullBbsRun bbs;
  // Goes through the stock list itself, so a file added to the full BBS is covered without a
  // change here.
  for (const auto& [name, file] : FullBbsFiles()) bbs.t.files.SetReadOnly("/bbs/" + name);
  ASSERT_EQ(bbs.Run(), 0);
  EXPECT_EQ(ConferenceLines(bbs.Report()), FullBbsLines());
}

// Another program keeps writing to a hub file while the run reads it: the run reads what
// the file held when it was opened, and ends.
TEST(GrowingFileTest, AFileWrittenToDuringTheRunIsReadAsItWasWhenOpened) {
  // Each text would be plausible input if it were read: more lines for the hub file, and for
  // WMAIL.DAT a copy of its own bytes 843 to 1685.
  const std::pair<const char*, std::string> growths[] = {
      {"HUB.CFG", "CONF 3 = 3\r\nHUBNUM = 99\r\n"},
      {"WMAIL.DAT", FullBbsFiles()["WMAIL.DAT"].bytes.substr(843, 843)},
  };
  for (const auto& [file, bytes] : growths) {
    // Both files share the same expectations, and the trace tells which one a failure belongs to.
    SCOPED_TRACE(file);
    FullBbsRun bbs;
    bbs.t.files.GrowOnRead(std::string("/bbs/") + file, bytes, 100000);
    ASSERT_EQ(bbs.Run(), 0);
    // The lines must be those of the untouched BBS, which shows that none of the added bytes
    // changed the report.
    EXPECT_EQ(ConferenceLines(bbs.Report()), FullBbsLines());
  }
}

}  // namespace
}  // namespace echogrid
