/*
 * Feeds the WILDMAIL reader small files and checks what it leaves in the conference table. Each
 * test arranges rows, flags, environment or files on a fresh WildmailRun, calls Read, and then
 * compares the description columns, the rows written, the assigned flags and the cross-echo flags.
 * Read with bytes supplies the file itself; Read without them leaves the reader to find one the
 * test has placed, or none. Its result is -1 even when no file is found, so the table has to show
 * what happened.
 */
#include "hubs/wildmail.h"

#include <gtest/gtest.h>

#include "testing/bbs_files.h"
#include "testing/hub_reader_run.h"

namespace echogrid {
namespace {

// A run with conferences 0 to 20, each described "Conference n", and WMAIL.DAT to read.
struct WildmailRun : HubReaderRun {
  WildmailRun() : HubReaderRun(kWildmailReader) {}
};

// The description takes 14 characters, so 20 N's are cut to 14 while the row keeps its 76. A name
// ends at its first NUL ("ab\0cd" gives "ab"), but a byte above 127 and a trailing space stay.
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
  EXPECT_EQ(t.table.AnyCrossEcho, kFalse);
  EXPECT_EQ(t.RowOf(20).size(), 76u);
  // The reader must have closed its file by the time it returns.
  EXPECT_EQ(t.files.open_count(), 0);
}

// The length byte decides before the text does: 21 is refused even where a NUL leaves just "AB",
// while 20 with the same start is accepted. Length 0, or a NUL as first character, leaves no name.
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
    // Conference 4 has text in its description already, so a usable name shows up as a cross-echo
    // there and as a plain write in conference 6.
    t.Change(4, 58, "TAKEN");
    ASSERT_EQ(t.Read(WildmailBytes({{c.name, 4}, {c.name, 6}})), -1);
    EXPECT_EQ(t.table.CrossEchoFlags[4] == kTrue, c.claims) << c.name.size();
    // The test's own change to row 4 counts as written, hence the 4 in both lists.
    EXPECT_EQ(t.Written(), c.claims ? (std::vector<int>{4, 6}) : (std::vector<int>{4}));
  }
}

TEST(ReadWildmailFileTest, SkipsConferencesOutsideZeroTo999) {
  // The nearest values on both sides of the range, and the two ends of a signed 16-bit number.
  for (int16_t conference : {-1, -32768, 1000, 32767}) {
    WildmailRun t;
    ASSERT_EQ(t.Read(WildmailBytes({{"Echo", conference}})), -1);
    EXPECT_EQ(t.Written(), std::vector<int>{}) << conference;
    EXPECT_EQ(t.Assigned(), std::vector<int>{}) << conference;
  }
  WildmailRun beyond;
  // 999 is in range but has no conference here, and 21 is the first number past the last one:
  // neither gets text or a flag.
  ASSERT_EQ(beyond.Read(WildmailBytes({{"Echo", 999}, {"Echo", 21}})), -1);
  EXPECT_EQ(beyond.RowOf(999), std::string(76, ' '));
  EXPECT_EQ(beyond.Assigned(), std::vector<int>{});
}

// Conference 9 stays assigned through its first record; the second is the cross-echo. Conference 2
// has its description taken beforehand and is never marked. The text in conference 3 covers
// columns 51 to 54, short of the description at 58, so it is marked as usual.
TEST(ReadWildmailFileTest, ACrossEchoDoesNotMarkItsConference) {
  WildmailRun t;
  t.Change(2, 58, " ............ ");  // a TNET file read with /D
  t.Change(3, 51, "  12");            // a TNET file read without /D
  ASSERT_EQ(t.Read(WildmailBytes({{"First", 9}, {"Second", 9}, {"Mail", 2}, {"Mail", 3}})), -1);
  EXPECT_EQ(t.Assigned(), (std::vector<int>{3, 9}));
}

TEST(ReadWildmailFileTest, ClearsTheAssignedFlagsOfEveryConferenceFirst) {
  WildmailRun t;
  for (int n : {1, 500, 999, 1000}) t.table.HubAssignedFlags[static_cast<size_t>(n)] = kTrue;
  ASSERT_EQ(t.Read(WildmailBytes({{"Echo", 2}})), -1);
  // Flags 1, 500 and 999 are cleared, but 1000 lies past the last conference number and keeps its
  // value.
  EXPECT_EQ(t.Assigned(), (std::vector<int>{2, 1000}));
}

TEST(ReadWildmailFileTest, TheHeaderBlockIsNoRecord) {
  Bytes header_only(843);
  // The header gets a name and the number 1, yet conference 1 must stay unwritten. The file ends
  // one byte short of a second block, at 1685 bytes, so no record follows.
  header_only.LengthText(4, "Head").Word(654, 1);
  WildmailRun t;
  ASSERT_EQ(t.Read(header_only.Resize(2 * 843 - 1)), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, AFileNoLongerFoundOnceIsLookedForAgain) {
  // Two entries match the name: the plain file in the current directory is taken.
  WildmailRun twice;
  twice.files.AddDirectory("/bbs/wmail.dat");
  ASSERT_EQ(twice.Read(WildmailBytes({{"Here", 1}})), -1);
  EXPECT_EQ(twice.Written(), std::vector<int>{1});

  // Gone from the current directory: taken from along PATH.
  WildmailRun moved;
  // The match is in the second directory of PATH, which ends in a slash, under a lower-case name.
  moved.host.environment = {"PATH=/usr/bin:/srv/mail/"};
  moved.files.AddFile("/srv/mail/wmail.dat", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(moved.Read(), -1);
  EXPECT_EQ(moved.Written(), std::vector<int>{2});
}

TEST(ReadWildmailFileTest, AFileThatCannotBeFoundEndsTheReaderSilently) {
  WildmailRun gone;
  // Set beforehand to show that the flags are cleared even when no file turns up.
  gone.table.HubAssignedFlags[4] = kTrue;
  ASSERT_EQ(gone.Read(), -1);
  EXPECT_EQ(gone.Assigned(), std::vector<int>{});
  EXPECT_EQ(gone.TrimmedRow(22), "");

  // A name with a directory in it is not joined to the directory found along PATH.
  WildmailRun nested;
  nested.entry.file_name = "MAIL/WMAIL.DAT";
  nested.host.environment = {"PATH=/srv"};
  nested.files.AddFile("/srv/MAIL/WMAIL.DAT", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(nested.Read(), -1);
  EXPECT_EQ(nested.Written(), std::vector<int>{});
}

TEST(ReadWildmailFileTest, ANameWithADirectoryIsOpenedAsGiven) {
  WildmailRun t;
  t.entry.file_name = "/srv/mail/WMAIL.DAT";
  t.files.AddFile("/srv/mail/WMAIL.DAT", WildmailBytes({{"There", 2}}));
  ASSERT_EQ(t.Read(), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{2});
}

}  // namespace
}  // namespace echogrid
