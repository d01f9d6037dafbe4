#include "bbsdata/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_trap.h"
#include "host/fake_host.h"
#include "host/file_system_wrapper.h"
#include "host/read_ahead.h"
#include "host/runtime_error.h"
#include "host/size_bound_file_system.h"

namespace echogrid {
namespace {

// The share flag of a run before start-up: no sharing bits in the open mode.
constexpr int16_t kNoSharing = 0;

// A file system that counts the calls of Close.
class CloseCounter : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  HostError Close(int fd) override {
    ++closes;
    return FileSystemWrapper::Close(fd);
  }
  int closes = 0;
};

// A run whose file system reads ahead below the size bound, as the POSIX host's does, or
// only bounds the size, as the Windows host's does.
struct RecordRun {
  explicit RecordRun(bool read_ahead) : host{display, keyboard, clock, Top(read_ahead), {}} {}
  FileSystem& Top(bool read_ahead) { return read_ahead ? bounded_ahead : bounded; }

  FakeDisplay display;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeFileSystem files;
  CloseCounter counted{files};
  ReadAhead ahead{counted};
  SizeBoundFileSystem bounded_ahead{ahead};
  SizeBoundFileSystem bounded{counted};
  Host host;
  Console console{host};
};

struct Reading {
  std::vector<std::string> records;  // the whole ones, in order
  std::optional<int> ecode;          // of the end through the ECode line
  int reads = 0;                     // of the file system under the read-ahead
  int left_open = 0;                 // files open once the reading is over
  int closes = 0;
  std::vector<std::string> diagnostics;
};

// Reads the file's records from record first on, by view or by copy, until one is not whole
// or the run ends.
Reading ReadAll(const std::string& bytes, uint16_t length, uint32_t first, bool read_ahead,
                bool by_view, std::optional<size_t> fail_after) {
  RecordRun t(read_ahead);
  t.files.AddFile("/bbs/HUB.DAT", bytes);
  if (fail_after) t.files.FailReadAfter("/bbs/HUB.DAT", *fail_after, ErrorKind::kMediaError);
  Reading reading;
  try {
    RecordFile file(t.host.file_system, length);
    OpenRecordFile(t.console, file, "HUB.DAT", kNoSharing, kReadOnly);
    for (uint32_t k = first;;) {
      std::string_view records;
      bool whole =
          by_view ? ViewRecords(t.console, file, k, records) : ReadRecord(t.console, file, k);
      if (!by_view) records = file.buffer;
      if (!whole) break;
      EXPECT_TRUE(!records.empty() && records.size() % length == 0) << records.size();
      for (; !records.empty(); records.remove_prefix(length), ++k) {
        reading.records.emplace_back(records.substr(0, length));
      }
    }
    CloseRecordFile(t.console, file);
  } catch (const ProgramEnd&) {
    reading.ecode = t.console.ECode;
  }
  reading.reads = t.files.calls.read;
  reading.left_open = t.files.open_count();
  reading.closes = t.counted.closes;
  reading.diagnostics = t.display.diagnostics;
  return reading;
}

struct Case {
  std::string label;
  uint16_t length;
  uint32_t first;  // record
  size_t size;     // of the file
  std::optional<size_t> fail_after = std::nullopt;
};

// Records given in place where they are read ahead are the records a copy gives, and the
// file is read as often and as far: a failure ends the reading at the same record. Without
// read-ahead every record is read into the buffer, as by ReadRecord.
TEST(ViewRecordsTest, GivesWhatReadRecordGivesWithTheSameReads) {
  const Case cases[] = {
      {"records across windows, the last cut short", 843, 1, 843 * 700 + 500},
      {"a whole number of records", 956, 2, 956 * 600},
      {"from record 0", 112, 0, 112 * 5000 + 111},
      {"no whole record", 956, 2, 2 * 956 + 955},
      {"an empty file", 112, 0, 0},
      {"failing in the second window", 843, 1, 843 * 700, 300000},
      {"failing at a window's end", 956, 2, 956 * 600, ReadAhead::kWindow},
      {"failing in the last record", 956, 2, 956 * 600, 956 * 600 - 1},
      {"failing at once", 112, 0, 112 * 100, 0},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string bytes(c.size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    for (bool read_ahead : {true, false}) {
      SCOPED_TRACE(read_ahead ? "read ahead" : "size bound only");
      Reading copied = ReadAll(bytes, c.length, c.first, read_ahead, false, c.fail_after);
      Reading viewed = ReadAll(bytes, c.length, c.first, read_ahead, true, c.fail_after);
      EXPECT_EQ(viewed.records, copied.records);
      EXPECT_EQ(viewed.ecode, copied.ecode);
      EXPECT_EQ(viewed.reads, copied.reads);
      EXPECT_EQ(viewed.diagnostics, copied.diagnostics);
      EXPECT_EQ(viewed.left_open, 0);
      EXPECT_EQ(copied.left_open, 0);
      EXPECT_EQ(viewed.closes, 1);
      EXPECT_EQ(copied.closes, 1);
      if (read_ahead) {
        EXPECT_EQ(viewed.ecode.has_value(), c.fail_after.has_value());
      }
      if (viewed.ecode) {
        ASSERT_EQ(viewed.diagnostics.size(), 1u);
        EXPECT_TRUE(viewed.diagnostics[0].starts_with("echogrid: \"HUB.DAT\": "))
            << viewed.diagnostics[0];
      }
      if (!c.fail_after) {
        size_t whole = c.size / c.length;
        EXPECT_EQ(viewed.records.size(), whole > c.first ? whole - c.first : 0);
      }
    }
  }
}

// A record read into the buffer can read a window anew: views after it still give the file.
TEST(ViewRecordsTest, ARecordReadElsewhereIsSeenByTheViewsAfterIt) {
  std::string bytes(956 * 600, '\0');
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 7 + n / 956);
  RecordRun t(true);
  t.files.AddFile("/bbs/HUB.DAT", bytes);
  RecordFile file(t.host.file_system, 956);
  OpenRecordFile(t.console, file, "HUB.DAT", kNoSharing, kReadOnly);
  struct Step {
    uint32_t k;
    bool by_view;
  };
  for (Step step : {Step{2, true},
                    {3, true},
                    {501, false},
                    {4, true},
                    {5, true},
                    {6, false},
                    {7, true},
                    {502, true}}) {
    SCOPED_TRACE(step.k);
    std::string_view records;
    if (step.by_view) {
      ASSERT_TRUE(ViewRecords(t.console, file, step.k, records));
    } else {
      ASSERT_TRUE(ReadRecord(t.console, file, step.k));
      records = file.buffer;
    }
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records, std::string_view(bytes).substr(step.k * 956, records.size()));
  }
  CloseRecordFile(t.console, file);
}

// Holds the given bytes read ahead at every position of every file.
class HeldEverywhere : public FileSystemWrapper {
 public:
  HeldEverywhere(FileSystem& base, std::string held) : FileSystemWrapper(base), held(held) {}
  const char* HeldBytes(int, int64_t, size_t& size) override {
    size = std::min(size, held.size());
    return held.data();
  }
  std::string held;
};

// The records held from one that starts at or below 4 GiB on end before the first that
// would start beyond it, as ReadRecord ends there.
TEST(ViewRecordsTest, NoRecordStartsBeyondFourGibibytes) {
  RecordRun t(false);
  HeldEverywhere held(t.files, std::string(3 * 956, 'h'));
  Host host{t.display, t.keyboard, t.clock, held, {}};
  Console console{host};
  t.files.AddFile("/bbs/HUB.DAT", "");
  RecordFile file(held, 956);
  OpenRecordFile(console, file, "HUB.DAT", kNoSharing, kReadOnly);
  const uint32_t last = UINT32_MAX / 956;  // the last record that starts at or below 4 GiB
  for (uint32_t k : {last - 2, last - 1, last}) {
    SCOPED_TRACE(k);
    std::string_view records;
    ASSERT_TRUE(ViewRecords(console, file, k, records));
    EXPECT_EQ(records.size(), (last - k + 1) * 956);
  }
  std::string_view records;
  EXPECT_FALSE(ViewRecords(console, file, last + 1, records));
  CloseRecordFile(console, file);
}

// A reader left while its file is open, by an error raised while it works on a record or by
// the end of the program through the ECode line, leaves no file open, though nothing above
// it closes the file.
TEST(RecordFileTest, AFileLeftOpenByAnErrorIsClosedOnTheWayOut) {
  RecordRun t(true);
  t.files.AddFile("/bbs/HUB.DAT", std::string(956 * 3, 'x'));
  t.files.FailReadAfter("/bbs/HUB.DAT", 956 * 2, ErrorKind::kMediaError);
  int open_inside = 0;
  try {
    RecordFile file(t.host.file_system, 956);
    OpenRecordFile(t.console, file, "HUB.DAT", kNoSharing, kReadOnly);
    open_inside = t.files.open_count();
    throw RuntimeError{kDiskMediaError};
  } catch (const RuntimeError&) {
  }
  EXPECT_EQ(open_inside, 1);
  EXPECT_EQ(t.files.open_count(), 0);
  EXPECT_EQ(t.counted.closes, 1);

  std::optional<int> ended;
  try {
    RecordFile file(t.host.file_system, 956);
    OpenRecordFile(t.console, file, "HUB.DAT", kNoSharing, kReadOnly);
    for (uint32_t k = 0; ReadRecord(t.console, file, k); ++k) {
    }
  } catch (const ProgramEnd& end) {
    ended = end.status;
  }
  EXPECT_EQ(ended, kExitFailure);
  EXPECT_EQ(t.files.open_count(), 0);
  EXPECT_EQ(t.counted.closes, 2);
}

}  // namespace
}  // namespace echogrid
