#include "bbsdata/record_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_trap.h"
#include "host/fake_host.h"
#include "host/read_ahead.h"
#include "host/size_bound_file_system.h"

namespace echogrid {
namespace {

// A run whose file system reads ahead below the size bound, as the POSIX host's does, or
// only bounds the size, as the Windows host's does.
struct RecordRun {
  explicit RecordRun(bool read_ahead) : host{display, keyboard, clock, Top(read_ahead), {}} {}
  FileSystem& Top(bool read_ahead) { return read_ahead ? bounded_ahead : bounded; }

  FakeDisplay display;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeFileSystem files;
  ReadAhead ahead{files};
  SizeBoundFileSystem bounded_ahead{ahead};
  SizeBoundFileSystem bounded{files};
  Host host;
  Run run{host};
};

struct Reading {
  std::vector<std::string> records;  // the whole ones, in order
  std::optional<int> ecode;          // of the end through the ECode line
  int reads = 0;                     // of the file system under the read-ahead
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
    OpenRecordFile(t.run, "HUB.DAT", kReadOnly);
    t.run.RecordBuffer.assign(length, ' ');
    for (uint32_t k = first;; ++k) {
      std::string_view record;
      bool whole = by_view ? ViewRecord(t.run, k, length, record) : ReadRecord(t.run, k, length);
      if (!by_view) record = std::string_view(t.run.RecordBuffer).substr(0, length);
      if (!whole) break;
      reading.records.emplace_back(record);
    }
    CloseRecordFile(t.run);
  } catch (const ProgramEnd&) {
    reading.ecode = t.run.ECode;
  }
  reading.reads = t.files.calls.read;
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
TEST(ViewRecordTest, GivesWhatReadRecordGivesWithTheSameReads) {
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
      if (read_ahead) {
        EXPECT_EQ(viewed.ecode.has_value(), c.fail_after.has_value());
      }
      if (!c.fail_after) {
        size_t whole = c.size / c.length;
        EXPECT_EQ(viewed.records.size(), whole > c.first ? whole - c.first : 0);
      }
    }
  }
}

// A record read into the buffer can read a window anew: views after it still give the file.
TEST(ViewRecordTest, ARecordReadElsewhereIsSeenByTheViewsAfterIt) {
  std::string bytes(956 * 600, '\0');
  for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 7 + n / 956);
  RecordRun t(true);
  t.files.AddFile("/bbs/HUB.DAT", bytes);
  OpenRecordFile(t.run, "HUB.DAT", kReadOnly);
  t.run.RecordBuffer.assign(956, ' ');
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
    std::string_view record;
    if (step.by_view) {
      ASSERT_TRUE(ViewRecord(t.run, step.k, 956, record));
    } else {
      ASSERT_TRUE(ReadRecord(t.run, step.k, 956));
      record = t.run.RecordBuffer;
    }
    EXPECT_EQ(record, std::string_view(bytes).substr(step.k * 956, 956));
  }
  CloseRecordFile(t.run);
}

}  // namespace
}  // namespace echogrid
