/*
 * Reads files through the size bound laid over a fake file system whose files can grow as they are
 * read, and checks where they end. The tests open through bounded but change and inspect the same
 * files through files, so growth is real below and must stay unseen above. One test puts a
 * ReadAhead between the two.
 */
#include "host/size_bound_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "host/fake_host.h"
#include "host/read_ahead.h"

namespace echogrid {
namespace {

class SizeBoundFileSystemTest : public testing::Test {
 protected:
  // Reads 4 bytes at a time, so 10 bytes take several reads and the file can grow between them. A
  // failing read ends the loop just as the end of the file does.
  std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[4];
    size_t got = 0;
    while (bounded.Read(fd, chunk, sizeof chunk, got).ok() && got > 0) bytes.append(chunk, got);
    return bytes;
  }

  FakeFileSystem files;
  SizeBoundFileSystem bounded{files};
};

TEST_F(SizeBoundFileSystemTest, AFileThatGrowsWhileItIsReadEndsWhereItEndedAtTheOpen) {
  files.AddFile("/bbs/HUB.CFG", "0123456789");
  int fd = -1;
  ASSERT_TRUE(bounded.Open("/bbs/HUB.CFG", OpenAccess::kRead, fd).ok());
  files.GrowOnRead("/bbs/HUB.CFG", "more", 1000);
  EXPECT_EQ(ReadAll(fd), "0123456789");
  int64_t position = 0;
  ASSERT_TRUE(bounded.Seek(fd, 0, SeekFrom::kEnd, position).ok());
  EXPECT_EQ(position, 10);
  ASSERT_TRUE(bounded.Seek(fd, -3, SeekFrom::kEnd, position).ok());
  EXPECT_EQ(ReadAll(fd), "789");
  ASSERT_TRUE(bounded.Seek(fd, 2, SeekFrom::kStart, position).ok());
  EXPECT_EQ(ReadAll(fd), "23456789");
  char bytes[8];
  size_t got = 0;
  ASSERT_TRUE(bounded.ReadAt(fd, 6, bytes, sizeof bytes, got).ok());
  EXPECT_EQ(std::string(bytes, got), "6789");
  ASSERT_TRUE(bounded.ReadAt(fd, 10, bytes, sizeof bytes, got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(bounded.Close(fd).ok());
  // The file did grow underneath; without that the checks above would prove nothing.
  EXPECT_GT(files.Contents("/bbs/HUB.CFG")->size(), 10u);
  ASSERT_TRUE(bounded.Open("/bbs/HUB.CFG", OpenAccess::kRead, fd).ok());
  EXPECT_EQ(ReadAll(fd).substr(0, 14), "0123456789more");
}

// Bytes that a file system below holds in memory are given only up to the size.
TEST_F(SizeBoundFileSystemTest, NoBytesBeyondTheSizeAreHeld) {
  files.AddFile("/bbs/HUB.CFG", "0123456789");
  ReadAhead read_ahead(files);
  SizeBoundFileSystem bounded_ahead(read_ahead);
  int fd = -1;
  ASSERT_TRUE(bounded_ahead.Open("/bbs/HUB.CFG", OpenAccess::kRead, fd).ok());
  files.GrowOnRead("/bbs/HUB.CFG", "more", 1);
  char byte;
  size_t got = 0;
  ASSERT_TRUE(bounded_ahead.Read(fd, &byte, 1, got).ok());  // the window holds all 14 bytes
  size_t size = 100;
  // Asked directly, the layer below offers 14 - 8 = 6 bytes, four of them past the bound of 10.
  ASSERT_NE(read_ahead.HeldBytes(fd, 8, size), nullptr);
  EXPECT_EQ(size, 6u);
  struct Case {
    int64_t position;
    size_t size;
    std::string held;
  };
  // From 6, a request for 100 bytes is cut to 10 - 6 = 4. At 10 and -1 a null pointer and a size
  // of 0 both pass as nothing held.
  const Case cases[] = {{6, 3, "678"}, {6, 100, "6789"}, {9, 5, "9"}, {10, 1, ""}, {-1, 1, ""}};
  for (const Case& c : cases) {
    size = c.size;
    const char* held = bounded_ahead.HeldBytes(fd, c.position, size);
    EXPECT_EQ(held ? std::string(held, size) : "", c.held) << c.position;
  }
}

TEST_F(SizeBoundFileSystemTest, WhatTheRunWritesExtendsTheFileAndOtherFilesPassThrough) {
  files.AddFile("/bbs/DATA", "abc");
  int fd = -1;
  ASSERT_TRUE(bounded.Open("/bbs/DATA", OpenAccess::kReadWrite, fd).ok());
  int64_t position = 0;
  ASSERT_TRUE(bounded.Seek(fd, 0, SeekFrom::kEnd, position).ok());
  // Written at position 3, these bytes move the end from 3 to 6.
  ASSERT_TRUE(bounded.Write(fd, "def", 3).ok());
  ASSERT_TRUE(bounded.Seek(fd, 0, SeekFrom::kStart, position).ok());
  EXPECT_EQ(ReadAll(fd), "abcdef");
  EXPECT_TRUE(bounded.Close(fd).ok());
  EXPECT_EQ(bounded.Open("/bbs/MISSING", OpenAccess::kRead, fd).kind, ErrorKind::kFileNotFound);
  EXPECT_EQ(files.open_count(), 0);
}

}  // namespace
}  // namespace echogrid
