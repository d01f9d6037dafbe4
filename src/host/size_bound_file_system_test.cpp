#include "host/size_bound_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "host/fake_host.h"

namespace echogrid {
namespace {

class SizeBoundFileSystemTest : public testing::Test {
 protected:
  std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[4];
    size_t got = 0;
    while (bounded.Read(fd, chunk, sizeof chunk, got) == 0 && got > 0) bytes.append(chunk, got);
    return bytes;
  }

  FakeFileSystem files;
  SizeBoundFileSystem bounded{files};
};

TEST_F(SizeBoundFileSystemTest, AFileThatGrowsWhileItIsReadEndsWhereItEndedAtTheOpen) {
  files.AddFile("/bbs/HUB.CFG", "0123456789");
  int fd = -1;
  ASSERT_EQ(bounded.Open("/bbs/HUB.CFG", OpenAccess::kRead, fd), 0);
  files.GrowOnRead("/bbs/HUB.CFG", "more", 1000);
  EXPECT_EQ(ReadAll(fd), "0123456789");
  int64_t position = 0;
  ASSERT_EQ(bounded.Seek(fd, 0, SeekFrom::kEnd, position), 0);
  EXPECT_EQ(position, 10);
  ASSERT_EQ(bounded.Seek(fd, -3, SeekFrom::kEnd, position), 0);
  EXPECT_EQ(ReadAll(fd), "789");
  ASSERT_EQ(bounded.Seek(fd, 2, SeekFrom::kStart, position), 0);
  EXPECT_EQ(ReadAll(fd), "23456789");
  EXPECT_EQ(bounded.Close(fd), 0);
  EXPECT_GT(files.Contents("/bbs/HUB.CFG")->size(), 10u);
  ASSERT_EQ(bounded.Open("/bbs/HUB.CFG", OpenAccess::kRead, fd), 0);
  EXPECT_EQ(ReadAll(fd).substr(0, 14), "0123456789more");
}

TEST_F(SizeBoundFileSystemTest, WhatTheRunWritesExtendsTheFileAndOtherFilesPassThrough) {
  files.AddFile("/bbs/DATA", "abc");
  int fd = -1;
  ASSERT_EQ(bounded.Open("/bbs/DATA", OpenAccess::kReadWrite, fd), 0);
  int64_t position = 0;
  ASSERT_EQ(bounded.Seek(fd, 0, SeekFrom::kEnd, position), 0);
  ASSERT_EQ(bounded.Write(fd, "def", 3), 0);
  ASSERT_EQ(bounded.Seek(fd, 0, SeekFrom::kStart, position), 0);
  EXPECT_EQ(ReadAll(fd), "abcdef");
  EXPECT_EQ(bounded.Close(fd), 0);
  ASSERT_EQ(bounded.Open("/bbs/LOG", OpenAccess::kAppend, fd), 0);
  ASSERT_EQ(bounded.Write(fd, "entry", 5), 0);
  EXPECT_EQ(bounded.Close(fd), 0);
  EXPECT_EQ(files.Contents("/bbs/LOG"), "entry");
  EXPECT_EQ(bounded.Open("/bbs/MISSING", OpenAccess::kRead, fd), ENOENT);
  EXPECT_EQ(files.open_count(), 0);
}

}  // namespace
}  // namespace echogrid
