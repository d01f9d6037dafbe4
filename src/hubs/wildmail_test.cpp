#include "hubs/wildmail.h"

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

// A run with conferences 0 to 20, each described "Conference n", and WMAIL.DAT to read.
struct WildmailRun : HubReaderRun {
  WildmailRun() : HubReaderRun("WMAIL.DAT", ReadWildmailFile) {}
};

TEST(ReadWildmailFileTest, WritesEachNameAsStoredAndMarksItsConference) {
  WildmailRun t;
  ASSERT_EQ(t.Read(WildmailBytes({{"ChessNet Intl", 5},
                                  {"QuillNet Chat", 0},
                                  {std::string(20, 'N'), 20},
                                  {std::string("ab\0cd", 5), 7},
                                  {std::string("x\xE9 ", 3), 8}})),
            -1);
  EXPECT_EQ(t.Description(5), Filled("ChessNet Intl"));
  EXPECT_EQ(t.Description(0), Filled("QuillNet Chat"));
  EXPECT_EQ(t.Description(20), std::string(14, 'N'));
  EXPECT_EQ(t.Description(7), Filled("ab"));
  EXPECT_EQ(t.Description(8), Filled("x\xE9 "));
  EXPECT_EQ(t.Assigned(), (std::vector<int>{0, 5, 7, 8, 20}));
  EXPECT_EQ(t.run.AnyCrossEcho, kFalse);
  EXPECT_EQ(t.RowOf(20).size(), 76u);
  EXPECT_EQ(t.files.open_count(), 0);
}

TEST(ReadWildmailFileTest, SkipsRecordsWithoutAUsableNameEvenWhereTheColumnsAreTaken) {
  struct Case {
    std::string name;  // its length byte is its size
    bool claims;
  };
  const Case cases[] = {
      {"", false},
      {std::string("\0abc", 4), false},
      {std::string("AB\0", 3) + std::string(18, 'x'), false},  // length 21
      {std::string(21, 'x'), false},
      {std::string(20, 'x'), true},
      {std::string("AB\0", 3) + std::string(17, 'x'), true},  // length 20
  };
  for (const Case& c : cases) {
    WildmailRun t;
    t.Change(4, 58, "TAKEN");
    ASSERT_EQ(t.Read(WildmailBytes({{c.name, 4}, {c.name, 6}})), -1);
    EXPECT_EQ(t.run.CrossEchoFlags[4] == kTrue, c.claims) << c.name.size();
    EXPECT_EQ(t.Written(), c.claims ? (std::vector<int>{4, 6}) : (std::vector<int>{4}));
  }
}

TEST(ReadWildmailFileTest, SkipsConferencesOutsideZeroTo999) {
  for (int16_t conference : {-1, -32768, 1000, 32767}) {
    WildmailRun t;
    ASSERT_EQ(t.Read(WildmailBytes({{"Echo", conference}})), -1);
    EXPECT_EQ(t.Written(), std::vector<int>{}) << conference;
    EXPECT_EQ(t.Assigned(), std::vector<int>{}) << conference;
  }
  WildmailRun beyond;
  ASSERT_EQ(beyond.Read(WildmailBytes({{"Echo", 999}, {"Echo", 21}})), -1);
  EXPECT_EQ(beyond.RowOf(999), std::string(76, ' '));
  EXPECT_EQ(beyond.Assigned(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, ASecondClaimFlagsACrossEcho) {
  WildmailRun t;
  t.Change(2, 58, " ............ ");  // a TNET file read with /D
  t.Change(3, 51, "  12");            // a TNET file read without /D
  ASSERT_EQ(t.Read(WildmailBytes({{"First", 9}, {"Second", 9}, {"Mail", 2}, {"Mail", 3}})), -1);
  EXPECT_EQ(t.Description(9), Filled("First"));
  EXPECT_EQ(t.run.CrossEchoFlags[9], kTrue);
  EXPECT_EQ(t.Description(2), " ............ ");
  EXPECT_EQ(t.run.CrossEchoFlags[2], kTrue);
  EXPECT_EQ(t.RowOf(3).substr(50), "  12   Mail" + std::string(15, ' '));
  EXPECT_EQ(t.run.CrossEchoFlags[3], kFalse);
  EXPECT_EQ(t.run.AnyCrossEcho, kTrue);
  EXPECT_EQ(t.Assigned(), (std::vector<int>{3, 9}));
}

TEST(ReadWildmailFileTest, ANameReplacesOnlyItsOwnColumns) {
  WildmailRun t;
  t.Change(6, 58, "  QRSTUVWX");
  ASSERT_EQ(t.Read(WildmailBytes({{"abc", 6}})), -1);
  EXPECT_EQ(t.Description(6), "abcRSTUVWX    ");
}

TEST(ReadWildmailFileTest, AConferenceWithoutADescriptionIsPassedOver) {
  WildmailRun t;
  t.run.StoreElement = 3;
  t.run.CurrentRow = std::string(76, ' ');
  StoreRow(t.run);
  ASSERT_EQ(t.Read(WildmailBytes({{"Echo", 2}})), -1);
  EXPECT_EQ(t.RowOf(2), std::string(76, ' '));
  EXPECT_EQ(t.Assigned(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, ClearsTheAssignedFlagsOfEveryConferenceFirst) {
  WildmailRun t;
  for (int n : {1, 500, 999, 1000}) t.run.HubAssignedFlags[static_cast<size_t>(n)] = kTrue;
  ASSERT_EQ(t.Read(WildmailBytes({{"Echo", 2}})), -1);
  EXPECT_EQ(t.Assigned(), (std::vector<int>{2, 1000}));
}

TEST(ReadWildmailFileTest, OnlyWholeBlocksAfterTheHeaderAreRecords) {
  Bytes header_only(843);
  header_only.LengthText(4, "Head").Word(654, 1);
  WildmailRun t;
  ASSERT_EQ(t.Read(header_only.Resize(2 * 843 - 1)), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{});

  WildmailRun part;
  ASSERT_EQ(part.Read(WildmailBytes({{"One", 1}, {"Two", 2}}).Resize(3 * 843 - 1)), -1);
  EXPECT_EQ(part.Written(), std::vector<int>{1});

  WildmailRun empty;
  ASSERT_EQ(empty.Read(""), -1);
  EXPECT_EQ(empty.Written(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, AFileNoLongerFoundOnceIsLookedForAgain) {
  // Two entries match the name: the plain file in the current directory is taken.
  WildmailRun twice;
  twice.files.AddDirectory("/bbs/wmail.dat");
  ASSERT_EQ(twice.Read(WildmailBytes({{"Here", 1}})), -1);
  EXPECT_EQ(twice.Written(), std::vector<int>{1});

  // Gone from the current directory: taken from along PATH.
  WildmailRun moved;
  moved.host.environment = {"PATH=/usr/bin:/srv/mail/"};
  moved.files.AddFile("/srv/mail/wmail.dat", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(moved.Read(), -1);
  EXPECT_EQ(moved.Written(), std::vector<int>{2});
}

TEST(ReadWildmailFileTest, AFileThatCannotBeFoundEndsTheReaderSilently) {
  WildmailRun gone;
  gone.run.HubAssignedFlags[4] = kTrue;
  ASSERT_EQ(gone.Read(), -1);
  EXPECT_EQ(gone.Assigned(), std::vector<int>{});
  EXPECT_EQ(gone.TrimmedRow(22), "");

  // A name with a directory in it is not joined to the directory found along PATH.
  WildmailRun nested;
  nested.run.HubFileName = "MAIL/WMAIL.DAT";
  nested.host.environment = {"PATH=/srv"};
  nested.files.AddFile("/srv/MAIL/WMAIL.DAT", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(nested.Read(), -1);
  EXPECT_EQ(nested.Written(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, ANameWithADirectoryIsOpenedAsGiven) {
  WildmailRun t;
  t.run.HubFileName = "/srv/mail/WMAIL.DAT";
  t.files.AddFile("/srv/mail/WMAIL.DAT", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(t.Read(), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{2});
}

TEST(ReadWildmailFileTest, AFileServiceFailureEndsThroughTheECodeLine) {
  WildmailRun t;
  t.files.FailReadAfter("/bbs/WMAIL.DAT", 843, EIO);
  EXPECT_EQ(t.Read(WildmailBytes({{"One", 1}, {"Two", 2}})), kExitFailure);
  EXPECT_THAT(t.Row(22), HasSubstr("ECode error: 339, Element: 2"));

  WildmailRun refused;
  refused.files.AddFile("/bbs/WMAIL.DAT", WildmailBytes({{"One", 1}}));
  refused.files.FailOpen("/bbs/WMAIL.DAT", EACCES);
  EXPECT_EQ(refused.Read(), kExitFailure);
  EXPECT_THAT(refused.Row(22), HasSubstr("ECode error: 261"));
}

TEST(ReadWildmailFileTest, AReadOnlyFileIsRead) {
  WildmailRun t;
  t.files.SetReadOnly("/bbs/WMAIL.DAT");
  ASSERT_EQ(t.Read(WildmailBytes({{"One", 1}})), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{1});
}

TEST(ReadWildmailFileTest, AnyBytesReadWithoutACrash) {
  std::mt19937 random(843);
  std::vector<std::string> inputs = {std::string(5 * 843, '\xFF'), std::string(5 * 843, '\0'),
                                     std::string(2 * 843 - 1, '\xFF')};
  for (int i = 0; i < 100; ++i) {
    size_t blocks = 1 + random() % 6;
    Bytes bytes = Bytes().Append(RandomBytes(random, blocks * 843 + random() % 843));
    // Many records for conferences that have rows, with random names.
    for (size_t k = 1; k < blocks; ++k) {
      if (random() % 4 == 0) continue;
      bytes.Byte(k * 843 + 4, static_cast<uint8_t>(random() % 24))
          .Word(k * 843 + 654, random() % 25);
    }
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    WildmailRun t;
    ASSERT_EQ(t.Read(bytes), -1);
    EXPECT_EQ(t.RowChangedOutsideDescription(), std::nullopt);
    for (int n : t.Assigned()) EXPECT_LE(n, 20);
  }
}

}  // namespace
}  // namespace echogrid
