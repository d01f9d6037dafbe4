#include "host/read_ahead.h"

#include <string>

#include <gtest/gtest.h>

#include "host/fake_host.h"

namespace echogrid {
namespace {

class ReadAheadTest : public testing::Test {
 protected:
  ReadAheadTest() {
    bytes.resize(200000);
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
  for (size_t position : {0, 843, 65000, 65536 - 100, 65536, 131072 - 1, 10, 199990, 199999,
                          200000, 250000, 64 * 1024 * 2 + 5}) {
    SeekTo(fd, static_cast<int64_t>(position));
    std::string expected = position < bytes.size() ? bytes.substr(position, 843) : "";
    EXPECT_EQ(Read(fd, 843), expected) << position;
  }
  int64_t end = -1;
  ASSERT_TRUE(read_ahead.Seek(fd, 0, SeekFrom::kEnd, end).ok());
  EXPECT_EQ(end, 200000);
  EXPECT_EQ(Read(fd, 10), "");
  SeekTo(fd, 0);
  EXPECT_EQ(Read(fd, bytes.size() + 1), bytes);
  EXPECT_TRUE(read_ahead.Close(fd).ok());
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ReadAheadTest, RecordsInSequenceCostOneReadPer64KiB) {
  int fd = Open(OpenAccess::kReadWrite);
  std::string read;
  for (size_t position = 0; position < bytes.size(); position += 843) {
    SeekTo(fd, static_cast<int64_t>(position));
    read += Read(fd, 843);
  }
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(files.calls.read, 5);  // four windows, and the end of the file
  EXPECT_EQ(files.calls.seek, 0);
}

TEST_F(ReadAheadTest, AReadOfAWindowOrMoreGoesStraightThrough) {
  int fd = Open();
  EXPECT_EQ(Read(fd, 100000), bytes.substr(0, 100000));
  EXPECT_EQ(files.calls.read, 1);
}

// Files opened for writing only are not read ahead: each read is a read of the base.
TEST_F(ReadAheadTest, FilesOpenedForWritingPassStraightThrough) {
  int fd = Open(OpenAccess::kAppend);
  EXPECT_TRUE(read_ahead.Write(fd, "+", 1).ok());
  char c;
  size_t got = 9;
  EXPECT_TRUE(read_ahead.Read(fd, &c, 1, got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.calls.read, 1);
  EXPECT_EQ(*files.Contents("/bbs/records"), bytes + "+");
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
