#include "host/read_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/fake_host.h"

namespace echogrid {
namespace {

class ReadAheadTest : public testing::Test {
 protected:
  ReadAheadTest() {
    bytes.resize(600000);
    for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 13 + n / 251);
    files.AddFile("/bbs/records", bytes);
  }

  int Open(OpenAccess access = OpenAccess::kRead) {
    int fd = -1;
    EXPECT_TRUE(read_ahead.Open("/bbs/records", access, fd).ok());
    return fd;
  }
  void SeekTo(int fd, int64_t position) {
    int64_t reached = -1;
    ASSERT_TRUE(read_ahead.Seek(fd, position, SeekFrom::kStart, reached).ok());
    EXPECT_EQ(reached, position);
  }
  // Up to size bytes from where the reads stand, in as many reads as it takes.
  std::string Read(int fd, size_t size) {
    std::string record(size, '?');
    size_t done = 0;
    size_t got = 0;
    while (done < size && read_ahead.Read(fd, record.data() + done, size - done, got).ok() &&
           got > 0) {
      done += got;
    }
    return record.substr(0, done);
  }

  std::string bytes;
  FakeFileSystem files;
  ReadAhead read_ahead{files};
};

// Records read one by one after seeks, in and across the bytes read ahead, give the file.
TEST_F(ReadAheadTest, RecordReadsAfterSeeksGiveTheFileAtEveryPosition) {
  int fd = Open();
  for (size_t position : {0, 843, 65000, 262144 - 100, 262144, 524288 - 1, 524288 - 100, 10, 599990,
                          599999, 600000, 650000, 262144 * 2 + 5, 4095, 4096, 262144 + 4095}) {
    SeekTo(fd, static_cast<int64_t>(position));
    std::string expected = position < bytes.size() ? bytes.substr(position, 843) : "";
    EXPECT_EQ(Read(fd, 843), expected) << position;
  }
  int64_t end = -1;
  ASSERT_TRUE(read_ahead.Seek(fd, 0, SeekFrom::kEnd, end).ok());
  EXPECT_EQ(end, 600000);
  EXPECT_EQ(Read(fd, 10), "");
  SeekTo(fd, 0);
  EXPECT_EQ(Read(fd, bytes.size() + 1), bytes);
  EXPECT_TRUE(read_ahead.Close(fd).ok());
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ReadAheadTest, RecordsInSequenceCostOneReadPer256KiB) {
  int fd = Open(OpenAccess::kReadWrite);
  std::string read;
  for (size_t position = 0; position < bytes.size(); position += 843) {
    SeekTo(fd, static_cast<int64_t>(position));
    read += Read(fd, 843);
  }
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(files.calls.read, 4);  // three windows, and the end of the file
  EXPECT_EQ(files.calls.seek, 0);
}

TEST_F(ReadAheadTest, AReadOfAWindowOrMoreGoesStraightThrough) {
  int fd = Open();
  EXPECT_EQ(Read(fd, 300000), bytes.substr(0, 300000));
  EXPECT_EQ(files.calls.read, 1);
}

// Bytes are held from a position that the window holds up to its end; asking never reads,
// and a write drops them.
TEST_F(ReadAheadTest, HeldBytesAreThoseOfTheWindow) {
  int fd = Open(OpenAccess::kReadWrite);
  size_t size = 1;
  EXPECT_EQ(read_ahead.HeldBytes(fd, 0, size), nullptr);  // nothing read yet
  SeekTo(fd, 5000);
  ASSERT_EQ(Read(fd, 843), bytes.substr(5000, 843));  // the window holds 4096 to 266240
  struct Case {
    int64_t position;
    size_t size;  // asked for
    size_t held;
  };
  const Case cases[] = {
      {5000, 843, 843},
      {4096, 10, 10},
      {4095, 2, 0},
      {266240 - 843, 843, 843},
      {266240 - 842, 843, 842},
      {266240 - 1, SIZE_MAX, 1},
      {4096, SIZE_MAX, 262144},
      {266240, 1, 0},
      {-1, 1, 0},
      {0, 843, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    size = c.size;
    const char* held = read_ahead.HeldBytes(fd, c.position, size);
    ASSERT_EQ(held != nullptr, c.held > 0);
    if (held) {
      EXPECT_EQ(size, c.held);
      EXPECT_EQ(std::string(held, size), bytes.substr(size_t(c.position), c.held));
    }
  }
  EXPECT_EQ(files.calls.read, 1);
  EXPECT_EQ(Read(fd, 10), bytes.substr(5843, 10));  // where the reads stood
  ASSERT_TRUE(read_ahead.Write(fd, "XYZ", 3).ok());
  size = 10;
  EXPECT_EQ(read_ahead.HeldBytes(fd, 5000, size), nullptr);
}

// The bytes read ahead begin at the page that holds the position: a record read at any
// offset reads the file from a multiple of 4 KiB, into memory aligned to 4 KiB.
class PageRecorder : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) override {
    reads.push_back({position, reinterpret_cast<uintptr_t>(buffer) % ReadAhead::kPage, size});
    return FileSystemWrapper::ReadAt(fd, position, buffer, size, got);
  }
  struct Seen {
    int64_t position;
    uintptr_t misalignment;
    size_t size;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> reads;
};

TEST_F(ReadAheadTest, WindowsStartAtPagesInFileAndMemory) {
  PageRecorder recorder(files);
  ReadAhead aligned(recorder);
  int fd = -1;
  ASSERT_TRUE(aligned.Open("/bbs/records", OpenAccess::kRead, fd).ok());
  for (int64_t position : {5000, 300000, 4096 * 10 - 1}) {
    int64_t reached = 0;
    ASSERT_TRUE(aligned.Seek(fd, position, SeekFrom::kStart, reached).ok());
    char record[843];
    size_t got = 0;
    ASSERT_TRUE(aligned.Read(fd, record, sizeof record, got).ok());
    EXPECT_EQ(std::string(record, got), bytes.substr(static_cast<size_t>(position), got));
  }
  EXPECT_EQ(recorder.reads, (std::vector<PageRecorder::Seen>{{4096, 0, ReadAhead::kWindow},
                                                             {299008, 0, ReadAhead::kWindow},
                                                             {36864, 0, ReadAhead::kWindow}}));
}

// Large reads, as of a text file, go straight into the caller's buffer, and a record read
// after them is read ahead as before.
TEST_F(ReadAheadTest, LargeReadsGoStraightToTheBuffer) {
  PageRecorder recorder(files);
  ReadAhead direct(recorder);
  int fd = -1;
  ASSERT_TRUE(direct.Open("/bbs/records", OpenAccess::kRead, fd).ok());
  std::vector<char> piece(ReadAhead::kDirectRead);
  for (size_t start : {size_t{0}, ReadAhead::kDirectRead}) {
    size_t got = 0;
    ASSERT_TRUE(direct.Read(fd, piece.data(), piece.size(), got).ok());
    EXPECT_EQ(std::string(piece.data(), got), bytes.substr(start, got));
  }
  char record[10];
  size_t got = 0;
  ASSERT_TRUE(direct.Read(fd, record, sizeof record, got).ok());
  EXPECT_EQ(std::string(record, got), bytes.substr(2 * ReadAhead::kDirectRead, 10));
  EXPECT_EQ(recorder.reads.size(), 3u);
  EXPECT_EQ(recorder.reads[0].position, 0);
  EXPECT_EQ(recorder.reads[1].position, int64_t{ReadAhead::kDirectRead});
  EXPECT_EQ(recorder.reads[2],
            (PageRecorder::Seen{2 * ReadAhead::kDirectRead, 0, ReadAhead::kWindow}));
}

// A write between reads is seen by the reads after it, and lands where the reads stood.
TEST_F(ReadAheadTest, AWriteBetweenReadsIsReadBack) {
  int fd = Open(OpenAccess::kReadWrite);
  ASSERT_EQ(Read(fd, 10), bytes.substr(0, 10));
  ASSERT_TRUE(read_ahead.Write(fd, "XYZ", 3).ok());
  EXPECT_EQ(Read(fd, 2), bytes.substr(13, 2));
  SeekTo(fd, 8);
  EXPECT_EQ(Read(fd, 7), bytes.substr(8, 2) + "XYZ" + bytes.substr(13, 2));
  EXPECT_EQ(files.Contents("/bbs/records")->substr(10, 3), "XYZ");
  EXPECT_EQ(files.Contents("/bbs/records")->size(), bytes.size());
}

TEST_F(ReadAheadTest, FailuresAreThoseOfTheFileSystem) {
  files.FailReadAfter("/bbs/records", 100000, ErrorKind::kMediaError);
  int fd = Open();
  EXPECT_EQ(Read(fd, 150000), bytes.substr(0, 100000));
  char c;
  size_t got = 0;
  EXPECT_EQ(read_ahead.Read(fd, &c, 1, got).kind, ErrorKind::kMediaError);
  int64_t position = -1;
  EXPECT_EQ(read_ahead.Seek(fd, -1, SeekFrom::kStart, position).kind, ErrorKind::kOther);
  EXPECT_EQ(position, -1);
  EXPECT_TRUE(read_ahead.Close(fd).ok());
  EXPECT_EQ(read_ahead.Close(fd).kind, ErrorKind::kInvalidHandle);
  EXPECT_EQ(read_ahead.Read(fd, &c, 1, got).kind, ErrorKind::kInvalidHandle);
  int missing = -1;
  EXPECT_EQ(read_ahead.Open("/bbs/missing", OpenAccess::kRead, missing).kind,
            ErrorKind::kFileNotFound);
  EXPECT_EQ(missing, -1);
}

}  // namespace
}  // namespace echogrid
