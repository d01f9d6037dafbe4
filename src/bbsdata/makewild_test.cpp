/*
 * Runs the MAKEWILD.DAT reader on built file images and checks the BBS name, the highest
 * conference, the screen and the closing of the file. Start has to come before Read, because it
 * starts the run and adds the file; a failure is set on t.files between the two. Read gives -1
 * when the reader returned and the exit status when it ended the run. An unusable count ends it
 * with a notice on row 20 and in ECHOGRID.ERR, a failing file service with the ECode line on row
 * 22.
 */
#include "bbsdata/makewild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "console/status_screen.h"
#include "testing/bbs_files.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using ::testing::HasSubstr;

constexpr char kNoCount[] = "Unable to determine maximum conference number.";

// A run past start-up, on DOS 3.00 or later, with MAKEWILD.DAT in the current directory.
void Start(TestRun& t, const std::string& makewild) {
  StartRun(t.console, t.run, t.table);
  t.run.ShareFlag = 64;
  t.display.info.interactive = false;
  t.files.AddFile("/bbs/MAKEWILD.DAT", makewild);
}

// Reads MAKEWILD.DAT. Returns the exit status, -1 when the reader returned.
int Read(TestRun& t) {
  return t.EndStatus([&] { ReadMakewildFile(t.console, t.run, "MAKEWILD.DAT"); });
}

TEST(ReadMakewildFileTest, TakesTheNameAndTheHighestConference) {
  struct Case {
    std::string name;
    uint16_t count;
    int16_t max_conference;
  };
  // Conferences are numbered from 0, so the highest is the count less one: 1 gives 0, and 1000,
  // the largest count accepted, gives 999. An empty name does not stop the run.
  const Case cases[] = {
      {"The Wildcat Corner", 20, 19},
      {"", 5, 4},
      {std::string(30, 'W'), 1000, 999},
      {"  lower case, as stored  ", 1, 0},
  };
  for (const Case& c : cases) {
    TestRun t;
    Start(t, MakewildBytes(c.name, c.count));
    EXPECT_EQ(Read(t), -1) << c.name;
    EXPECT_EQ(t.run.BbsName, c.name);
    EXPECT_EQ(t.run.MaxConference, c.max_conference);
    EXPECT_TRUE(t.console.ErrorNotice.empty());
  }
}

TEST(ReadMakewildFileTest, ShowsTheNameOnRowSixInColourFifteen) {
  TestRun t;
  Start(t, MakewildBytes("The Wildcat Corner", 20));
  ASSERT_EQ(Read(t), -1);
  // A second run draws the expected row with ShowOnRow itself, so the test needs no knowledge of
  // where the text is placed on the row.
  TestRun shown;
  ShowOnRow(shown.console, 6, 15, "The Wildcat Corner");
  EXPECT_EQ(t.Row(6), shown.Row(6));
  int column = shown.TextColumn(6);
  EXPECT_EQ(t.ForegroundAt(6, column), shown.ForegroundAt(6, column));
  EXPECT_EQ(t.BackgroundAt(6, column), shown.BackgroundAt(6, column));
}

TEST(ReadMakewildFileTest, ANameLongerThanThirtyIsEmptyNotCut) {
  // A length byte of 31 is one above the maximum, so the field reads as empty rather than as its
  // first 30 characters. The count is still taken and the run goes on.
  TestRun t;
  Start(t, MakewildBytes(std::string(31, 'W'), 20));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.run.BbsName, "");
  EXPECT_EQ(t.TextColumn(6), 0);
}

TEST(ReadMakewildFileTest, ClosesTheFileAfterReading) {
  TestRun t;
  Start(t, MakewildBytes("BBS", 3));
  ASSERT_EQ(Read(t), -1);
  EXPECT_EQ(t.files.open_count(), 0);
}

TEST(ReadMakewildFileTest, AnUnusableCountStopsTheRun) {
  // 1001 is the first count that is too high. Counts above 1000 are turned into 0 and then stop
  // the run just as a stored 0 does.
  for (uint16_t count : {0, 1001, 8192, 65535}) {
    TestRun t;
    Start(t, MakewildBytes("The Wildcat Corner", count));
    EXPECT_EQ(Read(t), kExitFailure) << count;
    // The name is stored before the count is checked, so it is there even though the run ends.
    EXPECT_EQ(t.run.BbsName, "The Wildcat Corner");
    EXPECT_THAT(t.Row(20), HasSubstr(kNoCount));
    EXPECT_THAT(t.files.Contents("/bbs/ECHOGRID.ERR").value_or(""), HasSubstr(kNoCount));
    EXPECT_EQ(t.files.open_count(), 0) << "the end of the program closes the file";
  }
}

TEST(ReadMakewildFileTest, AFileEndingBeforeTheCountLeavesItBlankAndStops) {
  // 804 bytes: the low byte of the count is 5, the high byte stays a blank (0x20).
  TestRun t;
  // The count reads as 5 + 32 * 256 = 8197, which is above 1000 and so counts as none.
  Start(t, MakewildBytes("Short", 5).Resize(804));
  EXPECT_EQ(Read(t), kExitFailure);
  EXPECT_EQ(t.run.BbsName, "Short");
  EXPECT_THAT(t.Row(20), HasSubstr(kNoCount));

  // With no bytes read the whole buffer stays blank. The name's length byte is then 32, above 30,
  // which gives an empty name, and the count is 0x2020 = 8224.
  TestRun empty;
  Start(empty, "");
  EXPECT_EQ(Read(empty), kExitFailure);
  EXPECT_EQ(empty.run.BbsName, "");
  EXPECT_THAT(empty.Row(20), HasSubstr(kNoCount));
}

TEST(ReadMakewildFileTest, AFileServiceFailureEndsThroughTheECodeLine) {
  struct Case {
    const char* what;
    void (*set_up)(FakeFileSystem&);
    const char* row_22;
  };
  const Case cases[] = {
      {"missing", [](FakeFileSystem& files) { files.Remove("/bbs/MAKEWILD.DAT"); },
       "ECode error: 258, Element: 0"},
      {"refused",
       [](FakeFileSystem& files) { files.FailOpen("/bbs/MAKEWILD.DAT", ErrorKind::kAccessDenied); },
       "ECode error: 261, Element: 0"},
      {"unreadable",
       [](FakeFileSystem& files) {
         files.FailReadAfter("/bbs/MAKEWILD.DAT", 0, ErrorKind::kMediaError);
       },
       "ECode error: 339, Element: 0"},
  };
  for (const Case& c : cases) {
    TestRun t;
    Start(t, MakewildBytes("BBS", 3));
    // This must follow Start, which adds the file that the failure applies to.
    c.set_up(t.files);
    EXPECT_EQ(Read(t), kExitFailure) << c.what;
    EXPECT_THAT(t.Row(22), HasSubstr(c.row_22)) << c.what;
    // Unlike the stop for an unusable count, this end leaves no error file behind.
    EXPECT_FALSE(t.files.Contents("/bbs/ECHOGRID.ERR").has_value()) << c.what;
    EXPECT_EQ(t.files.open_count(), 0) << c.what;
  }
}

TEST(ReadMakewildFileTest, AnyBytesReadWithoutACrash) {
  // The 64-byte input ends just before the name's length byte, and the 803-byte one just before
  // the count. The 65-byte input ends with a length byte of 30, so its name is 30 blanks of the
  // buffer.
  std::mt19937 random(812);
  std::vector<std::string> inputs = {std::string(812, '\xFF'),  std::string(812, '\0'),
                                     std::string(2000, '\xFF'), std::string(64, '\xFF'),
                                     std::string(65, '\x1E'),   std::string(803, '\0')};
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 900, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    TestRun t;
    Start(t, bytes);
    int status = Read(t);
    ASSERT_TRUE(status == -1 || status == kExitFailure);
    EXPECT_LE(t.run.BbsName.size(), 30u);
    if (status == -1) {
      // The reader returns only for counts of 1 to 1000, hence 0 to 999 here.
      EXPECT_GE(t.run.MaxConference, 0);
      EXPECT_LE(t.run.MaxConference, 999);
    }
  }
}

}  // namespace
}  // namespace echogrid
