/*
 * Runs the CONFDESC.DAT reader against a fake file system and checks the conference rows it
 * stores, or the screen and error file when it ends the run. A test makes a TestRun, gives it a
 * highest conference and the file's bytes, usually through Start, and then calls Read. Read turns
 * the end of the program into a status, so -1 means that the rows can be checked. Failures are set
 * on t.files after the file is added and before Read.
 */
#include "bbsdata/confdesc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "base/conference_row.h"
#include "testing/bbs_files.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using ::testing::HasSubstr;

const std::string kBlankRow(kRowLength, ' ');

std::string RowWith(const std::string& name) {
  // The name must not be longer than kRowLength: the unsigned difference would wrap to a huge
  // count. The names used here have at most 25 characters.
  return name + std::string(kRowLength - name.size(), ' ');
}

// A run past start-up with the highest conference set and CONFDESC.DAT in the current
// directory.
void Start(TestRun& t, int max_conference, const std::string& confdesc) {
  t.PrepareConferences(max_conference, {});
  t.run.ShareFlag = 64;
  t.files.AddFile("/bbs/CONFDESC.DAT", confdesc);
}

// Reads CONFDESC.DAT. Returns the exit status, -1 when the reader returned.
int Read(TestRun& t) {
  t.display.info.interactive = false;
  return t.EndStatus([&] { ReadConfdescFile(t.console, t.run, t.table); });
}

TEST(ReadConfdescFileTest, EachRecordGivesItsConferenceARow) {
  TestRun t;
  // The third name has 25 characters, the longest that is kept. The fourth shows that a leading
  // blank and a high byte go into the row as stored.
  Start(t, 3,
        ConfdescBytes(
            {"Main Board", "Sysop's corner", std::string(25, 'Z'), std::string(" lower \xE9", 8)}));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.RowOf(0), RowWith("Main Board"));
  EXPECT_EQ(t.RowOf(1), RowWith("Sysop's corner"));
  EXPECT_EQ(t.RowOf(2), RowWith(std::string(25, 'Z')));
  EXPECT_EQ(t.RowOf(3), RowWith(std::string(" lower \xE9", 8)));
  EXPECT_TRUE(t.console.ErrorNotice.empty());
  EXPECT_EQ(t.files.open_count(), 0);
}

TEST(ReadConfdescFileTest, ANameOfNoneOrTooManyCharactersStoresABlankRow) {
  // 26 is the first length above the longest name, and 255 is the most that a length byte holds.
  // The record after the rejected name must still give its own row.
  for (const std::string& name : {std::string(), std::string(26, 'X'), std::string(255, 'X')}) {
    TestRun t;
    Start(t, 1, ConfdescBytes({name, "Next"}));
    ASSERT_EQ(Read(t), -1);
    EXPECT_EQ(t.RowOf(0), kBlankRow) << name.size();
    EXPECT_EQ(t.RowOf(1), RowWith("Next")) << name.size();
  }
  // RowOf gives blanks for a conference without a row too, so it can't show that a blank row was
  // stored. LongestRowLength can, in a run whose only record has an empty name.
  TestRun t;
  Start(t, 0, ConfdescBytes({""}));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.table.LongestRowLength, kRowLength) << "the blank row is stored";
}

TEST(ReadConfdescFileTest, AFileEndingEarlyLeavesTheLaterConferencesWithoutRows) {
  TestRun t;
  Start(t, 9, ConfdescBytes({"Zero", "One", "Two"}));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.RowOf(2), RowWith("Two"));
  EXPECT_EQ(t.RowOf(3), kBlankRow);
  EXPECT_EQ(t.RowOf(9), kBlankRow);
}

TEST(ReadConfdescFileTest, AShortLastRecordIsIgnoredEvenWithAWholeName) {
  TestRun t;
  // The file has 1799 bytes. Record 2 would fill bytes 1200 to 1799, so it lacks just its last
  // byte, while the name at its start is complete.
  Start(t, 9, ConfdescBytes({"Zero", "One", "Two"}).Resize(3 * 600 - 1));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.RowOf(1), RowWith("One"));
  EXPECT_EQ(t.RowOf(2), kBlankRow);
}

TEST(ReadConfdescFileTest, RecordsBeyondTheHighestConferenceAreNeverRead) {
  // With a highest conference of 2, records 0 to 2 fill bytes 0 to 1799, and record 3 would start
  // at 1800, where reads begin to fail.
  for (int max_conference : {0, 2}) {
    TestRun t;
    Start(t, max_conference, ConfdescBytes({"Zero", "One", "Two", "Three", "Four"}));
    // A read that reached beyond the highest conference's record would fail.
    t.files.FailReadAfter("/bbs/CONFDESC.DAT", (max_conference + 1) * 600, ErrorKind::kMediaError);
    ASSERT_EQ(Read(t), -1) << max_conference;
    EXPECT_EQ(t.RowOf(max_conference), RowWith(max_conference == 0 ? "Zero" : "Two"));
    EXPECT_EQ(t.RowOf(max_conference + 1), kBlankRow);
  }
}

TEST(ReadConfdescFileTest, ReadsEveryRecordOfAThousandConferences) {
  std::vector<std::string> names;
  for (int n = 0; n < 1000; ++n) names.push_back("Conference " + std::to_string(n));
  TestRun t;
  Start(t, 999, ConfdescBytes(names));
  ASSERT_EQ(Read(t), -1);
  // Record 109 fills bytes 65400 to 65999 and so crosses the 65536 boundary; record 110 is the
  // first to start beyond it. The last two are the end of the range.
  for (int n : {0, 109, 110, 500, 998, 999}) {
    EXPECT_EQ(t.RowOf(n), RowWith(names[n]));
  }
}

TEST(ReadConfdescFileTest, IsTakenFromAlongThePath) {
  // Start is not used here, since it would put a CONFDESC.DAT in /bbs. The file lies in the second
  // PATH directory under a lower-case name, and must still be found.
  TestRun t;
  t.PrepareConferences(1, {});
  t.host.environment = {"PATH=/usr/bin:/srv/wildcat"};
  t.files.AddFile("/srv/wildcat/confdesc.dat", ConfdescBytes({"Zero", "One"}));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.RowOf(1), RowWith("One"));
}

TEST(ReadConfdescFileTest, AMissingFileStopsTheRunNamingIt) {
  TestRun t;
  t.PrepareConferences(1, {});
  EXPECT_EQ(Read(t), kExitFailure);
  EXPECT_THAT(t.Row(20), HasSubstr("Unable to locate CONFDESC.DAT"));
  EXPECT_THAT(t.files.Contents("/bbs/ECHOGRID.ERR").value_or(""),
              HasSubstr("Unable to locate CONFDESC.DAT"));
}

TEST(ReadConfdescFileTest, AFileServiceFailureEndsThroughTheECodeLine) {
  TestRun t;
  Start(t, 5, ConfdescBytes({"Zero", "One", "Two"}));
  // Record 0 fills the 600 readable bytes, so the failure comes with record 1, which the expected
  // line gives as its element.
  t.files.FailReadAfter("/bbs/CONFDESC.DAT", 600, ErrorKind::kMediaError);
  EXPECT_EQ(Read(t), kExitFailure);
  EXPECT_THAT(t.Row(22), HasSubstr("ECode error: 339, Element: 1"));

  TestRun refused;
  Start(refused, 5, ConfdescBytes({"Zero"}));
  refused.files.FailOpen("/bbs/CONFDESC.DAT", ErrorKind::kAccessDenied);
  EXPECT_EQ(Read(refused), kExitFailure);
  EXPECT_THAT(refused.Row(22), HasSubstr("ECode error: 261"));
}

TEST(ReadConfdescFileTest, AnyBytesReadWithoutACrash) {
  // The fixed seed gives the same inputs in each run, so a failure can be repeated.
  std::mt19937 random(600);
  std::vector<std::string> inputs = {std::string(6000, '\xFF'), std::string(6000, '\0'),
                                     std::string(599, '\xFF'), ""};
  for (int i = 0; i < 100; ++i) {
    std::string bytes(random() % 4000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    TestRun t;
    // The highest conference is 0 to 11, so the ten records of a 6000-byte input can be more or
    // fewer than the conferences asked for.
    Start(t, static_cast<int>(random() % 12), bytes);
    ASSERT_EQ(Read(t), -1);
    for (int n = 0; n <= t.run.MaxConference; ++n) {
      std::string row = t.RowOf(n);
      ASSERT_TRUE(row.empty() || row.size() == kRowLength);
      if (!row.empty()) {
        // A name fills at most the first 25 columns, so the other 51 of the row's 76 stay blank
        // whatever the bytes are.
        EXPECT_EQ(row.substr(25), std::string(51, ' '));
      }
    }
  }
}

}  // namespace
}  // namespace echogrid
