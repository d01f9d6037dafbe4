#include "hubs/postlink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "table/conference_table.h"
#include "testing/bbs_files.h"
#include "testing/hub_reader_run.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using ::testing::HasSubstr;

// A run with conferences 0 to 20, each described "Conference n", and PLINK.CFG to read.
struct PostlinkRun : HubReaderRun {
  PostlinkRun() : HubReaderRun("PLINK.CFG", ReadPostlinkFile) {}
};

TEST(ReadPostlinkFileTest, ReadsTheConferenceNumberLeniently) {
  struct Case {
    std::string field;
    std::vector<int> written;
  };
  const Case cases[] = {
      {"  5", {5}},
      {"005", {5}},
      {"017", {17}},
      {std::string("5\0\0", 3), {5}},
      {std::string("12\0", 3), {12}},
      {" 7x", {7}},
      {"   ", {0}},
      {std::string(3, '\0'), {0}},
      {"-12", {}},
      {"999", {}},  // read, but conference 999 has no row here
  };
  for (const Case& c : cases) {
    PostlinkRun t;
    ASSERT_EQ(t.Read(PostlinkBytes({{"TAG", c.field}})), -1) << c.field;
    EXPECT_EQ(t.Written(), c.written) << c.field;
    for (int n : c.written) EXPECT_EQ(t.Description(n), "TAG           ");
  }
}

TEST(ReadPostlinkFileTest, MakesTheTagInCapitalsWithoutBlanksAndBeforeTheFirstNul) {
  struct Case {
    std::string field;  // the 14 bytes at 32
    std::string written;
  };
  const Case cases[] = {
      {"lower         ", "LOWER         "},
      {"   spaced out ", "SPACED OUT    "},
      {std::string("abc\0\0\0\0\0\0\0\0\0\0\0", 14), "ABC           "},
      {std::string("caf\xE9 \xE0", 6), "CAF\xE9 \xE0        "},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
      {std::string("ab \0 cd", 7), "AB            "},
  };
  for (const Case& c : cases) {
    PostlinkRun t;
    ASSERT_EQ(t.Read(PostlinkBytes({{c.field, "  3"}})), -1);
    EXPECT_EQ(t.Description(3), c.written);
  }
}

TEST(ReadPostlinkFileTest, ATagReplacesOnlyItsOwnColumns) {
  PostlinkRun t;
  t.Change(3, 60, "XYZXY");
  ASSERT_EQ(t.Read(PostlinkBytes({{"ab", "3"}})), -1);
  EXPECT_EQ(t.RowOf(3).substr(57), "ABXYZXY" + std::string(12, ' '));
  EXPECT_EQ(t.RowOf(3).size(), 76u);
}

TEST(ReadPostlinkFileTest, ASecondTagForAConferenceFlagsACrossEcho) {
  PostlinkRun t;
  ASSERT_EQ(t.Read(PostlinkBytes({{"first", "  9"}, {"second", "  9"}, {"other", " 10"}})), -1);
  EXPECT_EQ(t.Description(9), "FIRST         ");
  EXPECT_EQ(t.Description(10), "OTHER         ");
  EXPECT_EQ(t.run.CrossEchoFlags[9], kTrue);
  EXPECT_EQ(t.run.CrossEchoFlags[10], kFalse);
  EXPECT_EQ(t.run.AnyCrossEcho, kTrue);
}

TEST(ReadPostlinkFileTest, AnEmptyTagWritesNothingButStillFlags) {
  PostlinkRun t;
  std::string empty(14, ' ');
  ASSERT_EQ(t.Read(PostlinkBytes(
                {{"taken", "4"}, {empty, "4"}, {std::string(14, '\0'), "6"}, {"later", "6"}})),
            -1);
  EXPECT_EQ(t.Description(4), "TAKEN         ");
  EXPECT_EQ(t.run.CrossEchoFlags[4], kTrue);
  EXPECT_EQ(t.Description(6), "LATER         ");
  EXPECT_EQ(t.run.CrossEchoFlags[6], kFalse);
}

TEST(ReadPostlinkFileTest, TakenColumnsOfAnyKindFlag) {
  PostlinkRun t;
  t.Change(1, 58, " ............ ");
  t.Change(2, 59, "X");
  ASSERT_EQ(t.Read(PostlinkBytes({{"one", "1"}, {"two", "2"}})), -1);
  EXPECT_EQ(t.Description(1), " ............ ");
  EXPECT_EQ(t.run.CrossEchoFlags[1], kTrue);
  EXPECT_EQ(t.run.CrossEchoFlags[2], kTrue);
}

TEST(ReadPostlinkFileTest, AConferenceWithoutADescriptionIsPassedOver) {
  TestRun blank;
  blank.PrepareConferences(5, {"Zero", "", "Two"});
  blank.run.HubFileName = "PLINK.CFG";
  blank.files.AddFile("/bbs/PLINK.CFG", PostlinkBytes({{"one", "1"}, {"four", "4"}}));
  ASSERT_EQ(blank.EndStatus([&] { ReadPostlinkFile(blank.run); }), -1);
  EXPECT_EQ(blank.RowOf(1), std::string(76, ' '));
  EXPECT_EQ(blank.RowOf(4), std::string(76, ' '));
  EXPECT_EQ(blank.run.CrossEchoFlags[1], kFalse);
  EXPECT_EQ(blank.run.AnyCrossEcho, kFalse);
}

TEST(ReadPostlinkFileTest, OnlyWholeRecordsAreRead) {
  PostlinkRun empty;
  ASSERT_EQ(empty.Read(""), -1);
  EXPECT_EQ(empty.Written(), std::vector<int>{});
  PostlinkRun short_one;
  ASSERT_EQ(short_one.Read(PostlinkBytes({{"one", "1"}}).Resize(111)), -1);
  EXPECT_EQ(short_one.Written(), std::vector<int>{});
  PostlinkRun t;
  ASSERT_EQ(t.Read(PostlinkBytes({{"one", "1"}, {"two", "2"}, {"three", "3"}}).Resize(335)), -1);
  EXPECT_EQ(t.Written(), (std::vector<int>{1, 2}));
  EXPECT_EQ(t.files.open_count(), 0);
}

TEST(ReadPostlinkFileTest, AFileServiceFailureEndsThroughTheECodeLine) {
  PostlinkRun missing;
  EXPECT_EQ(missing.Read(), kExitFailure);
  EXPECT_THAT(missing.Row(22), HasSubstr("ECode error: 258"));

  PostlinkRun t;
  t.files.FailReadAfter("/bbs/PLINK.CFG", 112, EIO);
  EXPECT_EQ(t.Read(PostlinkBytes({{"one", "1"}, {"two", "2"}})), kExitFailure);
  EXPECT_THAT(t.Row(22), HasSubstr("ECode error: 339, Element: 2"));
}

TEST(ReadPostlinkFileTest, AReadOnlyFileIsRead) {
  PostlinkRun t;
  t.files.SetReadOnly("/bbs/PLINK.CFG");
  ASSERT_EQ(t.Read(PostlinkBytes({{"one", "1"}})), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{1});
}

TEST(ReadPostlinkFileTest, AnyBytesReadWithoutACrash) {
  std::mt19937 random(112);
  std::vector<std::string> inputs = {std::string(1120, '\xFF'), std::string(1120, '\0'),
                                     std::string(1120, ' '), std::string(111, '\xFF')};
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 2000, '\0');
    for (char& byte : bytes) {
      // Mostly digits and blanks, so that many records name a conference.
      uint32_t pick = random() % 4;
      byte = pick == 0   ? static_cast<char>('0' + random() % 10)
             : pick == 1 ? ' '
                         : static_cast<char>(random());
    }
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    PostlinkRun t;
    ASSERT_EQ(t.Read(bytes), -1);
    EXPECT_EQ(t.RowChangedOutsideDescription(), std::nullopt);
    for (int n = 0; n <= 20; ++n) {
      EXPECT_TRUE(t.run.CrossEchoFlags[n] == kTrue || t.run.CrossEchoFlags[n] == kFalse);
    }
  }
}

}  // namespace
}  // namespace echogrid
