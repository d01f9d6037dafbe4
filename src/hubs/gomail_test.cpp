/*
 * Runs ReadGomailFile over GOMAIL images built by each test and checks the hub descriptions, the
 * cross-echo flags and the rows written. Every image is read in a fresh GomailRun, so no claim
 * carries over; rows that must look claimed already get text at column 58 through Change before
 * Read.
 */
#include "hubs/gomail.h"

#include <gtest/gtest.h>

#include "testing/bbs_files.h"
#include "testing/hub_reader_run.h"

namespace echogrid {
namespace {

// A run with conferences 0 to 20, each described "Conference n", and GOMAIL.CFG to read.
struct GomailRun : HubReaderRun {
  GomailRun() : HubReaderRun(kGomailReader) {}
};

TEST(ReadGomailFileTest, MakesTheTagFromTheName) {
  struct Case {
    std::string name;
    std::string description;
  };
  // A blank takes precedence over a tab, so "ab\tc d" yields "D", and a tab that starts the tag is
  // kept. Without either, the name keeps its case and is cut from 16 to 14 characters.
  const Case cases[] = {
      {"1 zephyr", Filled("ZEPHYR")},
      {"lowercase", Filled("lowercase")},
      {"trailing ", kBlankDescription},
      {"a  b c  ", Filled("B C")},
      {"x\tchat", Filled("\tCHAT")},
      {"\tlead", Filled("\tLEAD")},
      {"ab\tc d", Filled("D")},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN"},
      {"no blank at all", Filled("BLANK AT ALL")},
      {"caf\xE9 \xE9t\xE9", Filled("\xE9T\xE9")},
  };
  for (const Case& c : cases) {
    GomailRun t;
    ASSERT_EQ(t.Read(GomailBytes({{c.name, 7}})), -1) << c.name;
    EXPECT_EQ(t.Description(7), c.description) << c.name;
    EXPECT_EQ(t.table.AnyCrossEcho, kFalse);
  }
}

TEST(ReadGomailFileTest, ARecordWithAnyOfItsFirstFourBytesSetIsSkipped) {
  // The first four values set one byte each, so a check of fewer than four bytes would fail. Row 3
  // counts as written only through Change.
  for (uint32_t first_four : {0x1u, 0x100u, 0x10000u, 0x1000000u, 0xFFFFFFFFu}) {
    GomailRun t;
    t.Change(3, 58, "TAKEN");
    ASSERT_EQ(t.Read(GomailBytes({{"1 echo", 2, first_four}, {"2 echo", 3, first_four}})), -1);
    EXPECT_EQ(t.Written(), std::vector<int>{3}) << first_four;
    EXPECT_EQ(t.table.AnyCrossEcho, kFalse) << first_four;
  }
}

TEST(ReadGomailFileTest, ANameOfLengthZeroIsSkippedButATooLongOneStillFlags) {
  GomailRun t;
  t.Change(3, 58, "TAKEN");
  t.Change(4, 58, "TAKEN");
  // This name has 17 characters, one more than the field holds. Its length is not 0, so the claim
  // still goes ahead: taken row 4 is flagged, while free row 5 gets no text.
  std::string long_name = "1 " + std::string(15, 'x');
  ASSERT_EQ(t.Read(GomailBytes({{"", 3}, {long_name, 4}, {long_name, 5}})), -1);
  EXPECT_EQ(t.table.CrossEchoFlags[3], kFalse);
  EXPECT_EQ(t.table.CrossEchoFlags[4], kTrue);
  EXPECT_EQ(t.Description(5), kBlankDescription);
  EXPECT_EQ(t.table.CrossEchoFlags[5], kFalse);
  EXPECT_EQ(t.table.AnyCrossEcho, kTrue);
}

TEST(ReadGomailFileTest, AConferenceAbove999IsSkipped) {
  // 65535 read as a signed word would be -1 and slip past the upper limit.
  for (uint16_t conference : {1000, 1001, 65535}) {
    GomailRun t;
    ASSERT_EQ(t.Read(GomailBytes({{"1 echo", conference}})), -1);
    EXPECT_EQ(t.Written(), std::vector<int>{}) << conference;
  }
  GomailRun beyond;
  // Both numbers pass the limit of 999 but lie beyond conference 20, so their rows take no hub
  // data.
  ASSERT_EQ(beyond.Read(GomailBytes({{"1 echo", 999}, {"2 echo", 21}})), -1);
  EXPECT_EQ(beyond.RowOf(999), std::string(76, ' '));
  EXPECT_EQ(beyond.RowOf(21), std::string(76, ' '));
}

TEST(ReadGomailFileTest, TheFirstTagOfAConferenceStaysAndALaterOneFlags) {
  GomailRun t;
  // The tag of "blank " is empty and leaves columns 58-59 free, so "3 later" writes row 11 without
  // a flag.
  ASSERT_EQ(
      t.Read(GomailBytes(
          {{"1 first", 9}, {"2 second", 9}, {"blank ", 11}, {"3 later", 11}, {"4 other", 12}})),
      -1);
  EXPECT_EQ(t.Description(9), Filled("FIRST"));
  EXPECT_EQ(t.table.CrossEchoFlags[9], kTrue);
  EXPECT_EQ(t.Description(11), Filled("LATER"));
  EXPECT_EQ(t.table.CrossEchoFlags[11], kFalse);
  EXPECT_EQ(t.Description(12), Filled("OTHER"));
  EXPECT_EQ(t.table.AnyCrossEcho, kTrue);
}

TEST(ReadGomailFileTest, TheFirstTwoBlocksAreNoRecords) {
  Bytes two_blocks(2 * 956);
  // Both blocks hold a name and a conference at the record offsets, so only their position keeps
  // them from being claimed.
  two_blocks.LengthText(4, "1 zero").Word(22, 1).LengthText(956 + 4, "1 one").Word(956 + 22, 2);
  GomailRun t;
  ASSERT_EQ(t.Read(two_blocks), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{});
}

TEST(ReadGomailFileTest, AReadFailureLeavesNoFileOpen) {
  GomailRun t;
  // The failure has to be set before Read, which runs the reader to its end.
  t.files.FailReadAfter("/bbs/GOMAIL.CFG", 956, ErrorKind::kMediaError);
  EXPECT_EQ(t.Read(GomailBytes({{"1 a", 1}, {"2 b", 2}})), kExitFailure);
  EXPECT_EQ(t.files.open_count(), 0) << "the reader's RecordFile closes it on the way out";
}

}  // namespace
}  // namespace echogrid
