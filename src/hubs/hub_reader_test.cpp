// What the three hub-description readers (WILDMAIL, GOMAIL, POSTLINK) share: how a record's
// tag claims the columns, the records a file holds, and how the file services' failures end.
// Each reader's own rules are tested in its own file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/runtime_error.h"
#include "testing/hub_reader_run.h"

namespace echogrid {

// GoogleTest finds this by argument-dependent lookup, so it must stand in echogrid itself, not in
// the unnamed namespace below.
void PrintTo(const HubReader& reader, std::ostream* out) { *out << reader.name; }

namespace {

using ::testing::HasSubstr;

// The parameter brings the reader's own file builder, so a test states tags and conference numbers
// and leaves the record layout to the reader under test.
class HubReaderTest : public ::testing::TestWithParam<HubReader> {
 protected:
  const HubReader& reader() const { return GetParam(); }
  std::string File(const std::vector<HubRecord>& records) const { return reader().file(records); }
  // Faults and attributes are set by path, so this must name the very file the reader opens.
  std::string Path() const { return "/bbs/" + reader().file_name; }
};

// The description is columns 58-71. ABC covers the two blanks and the Q, so R onwards stays; AB
// fills columns 58-59, and the X at 60 follows it directly.
TEST_P(HubReaderTest, ATagReplacesOnlyItsOwnColumns) {
  struct Case {
    int column;
    std::string text;  // there before the reader
    std::string tag;
    std::string description;
  };
  const Case cases[] = {
      {58, "  QRSTUVWX", "ABC", "ABCRSTUVWX    "},
      {60, "XYZXY", "AB", "ABXYZXY       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HubReaderRun t(reader());
    t.Change(6, c.column, c.text);
    ASSERT_EQ(t.Read(File({{c.tag, 6}})), -1);
    EXPECT_EQ(t.Description(6), c.description);
    EXPECT_EQ(t.RowOf(6).size(), 76u);
    EXPECT_EQ(t.RowChangedOutsideDescription(), std::nullopt);
  }
}

// Columns 58-59 decide a claim: if both are blank the tag is written, otherwise the row stays and
// the conference is flagged. FIRST takes them for conference 9, so SECOND only flags it.
TEST_P(HubReaderTest, ASecondClaimFlagsACrossEcho) {
  HubReaderRun t(reader());
  // Column 58 is blank here too; the dot in column 59 makes the field count as taken.
  t.Change(2, 58, " ............ ");  // a TNET file read with /D
  t.Change(3, 51, "  12");            // a TNET file read without /D
  t.Change(4, 59, "X");               // columns 58-59 taken by anything
  ASSERT_EQ(
      t.Read(File(
          {{"FIRST", 9}, {"SECOND", 9}, {"OTHER", 10}, {"MAIL", 2}, {"MAIL", 3}, {"MAIL", 4}})),
      -1);
  EXPECT_EQ(t.Description(9), Filled("FIRST"));
  EXPECT_EQ(t.table.CrossEchoFlags[9], kTrue);
  EXPECT_EQ(t.Description(10), Filled("OTHER"));
  EXPECT_EQ(t.table.CrossEchoFlags[10], kFalse);
  EXPECT_EQ(t.Description(2), " ............ ");
  EXPECT_EQ(t.table.CrossEchoFlags[2], kTrue);
  // From column 51: the four characters of the hub number, three blanks, the tag at 58, then
  // blanks to column 76. A hub number alone is no earlier claim.
  EXPECT_EQ(t.RowOf(3).substr(50), "  12   MAIL" + std::string(15, ' '));
  EXPECT_EQ(t.table.CrossEchoFlags[3], kFalse);
  EXPECT_EQ(t.Description(4), Filled(" X"));
  EXPECT_EQ(t.table.CrossEchoFlags[4], kTrue);
  EXPECT_EQ(t.table.AnyCrossEcho, kTrue);
}

// Conference 2 is named twice, yet the second record flags nothing, because the first wrote
// nothing that could be in its way.
TEST_P(HubReaderTest, AConferenceWithoutADescriptionIsPassedOver) {
  HubReaderRun t(reader());
  t.Undescribe(2);
  // Conference 21 has no row at all.
  ASSERT_EQ(t.Read(File({{"ECHO", 2}, {"ECHO", 21}, {"MORE", 2}})), -1);
  EXPECT_EQ(t.RowOf(2), std::string(76, ' '));
  EXPECT_EQ(t.RowOf(21), std::string(76, ' '));
  EXPECT_EQ(t.table.CrossEchoFlags[2], kFalse);
  EXPECT_EQ(t.table.CrossEchoFlags[21], kFalse);
  EXPECT_EQ(t.table.AnyCrossEcho, kFalse);
  EXPECT_EQ(t.Assigned(), std::vector<int>{});
}

TEST_P(HubReaderTest, OnlyWholeRecordsAreRead) {
  HubReaderRun empty(reader());
  ASSERT_EQ(empty.Read(""), -1);
  EXPECT_EQ(empty.Written(), std::vector<int>{});
  EXPECT_EQ(empty.files.open_count(), 0);

  // The last record one byte short.
  std::vector<HubRecord> records;
  // The conferences before the cut record: none for n = 1, then {1}, then {1, 2}. Hence n is added
  // only after the check.
  std::vector<int> whole;
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    records.push_back({"TAG", n});
    std::string file = File(records);
    file.pop_back();
    HubReaderRun t(reader());
    ASSERT_EQ(t.Read(file), -1);
    EXPECT_EQ(t.Written(), whole);
    EXPECT_EQ(t.files.open_count(), 0);
    whole.push_back(n);
  }
}

TEST_P(HubReaderTest, AReadOnlyFileIsRead) {
  HubReaderRun t(reader());
  t.files.SetReadOnly(Path());
  ASSERT_EQ(t.Read(File({{"ONE", 1}})), -1);
  EXPECT_EQ(t.Written(), std::vector<int>{1});
}

TEST_P(HubReaderTest, AFileServiceFailureEndsThroughTheECodeLine) {
  HubReaderRun t(reader());
  // The error lies one record into the file, so it strikes while reading on after ONE, not at the
  // open.
  t.files.FailReadAfter(Path(), reader().record_length, ErrorKind::kMediaError);
  EXPECT_EQ(t.Read(File({{"ONE", 1}, {"TWO", 2}})), kExitFailure);
  EXPECT_THAT(t.Row(22), HasSubstr("ECode error: 339, Element: 2"));

  HubReaderRun refused(reader());
  // The file is there, so the code below comes from the refused open and not from a missing file,
  // which gives 258.
  refused.files.AddFile(Path(), File({{"ONE", 1}}));
  refused.files.FailOpen(Path(), ErrorKind::kAccessDenied);
  EXPECT_EQ(refused.Read(), kExitFailure);
  EXPECT_THAT(refused.Row(22), HasSubstr("ECode error: 261"));
}

TEST_P(HubReaderTest, AMissingFile) {
  HubReaderRun missing(reader());
  if (reader().missing_file_is_passed_over) {
    EXPECT_EQ(missing.Read(), -1);
    EXPECT_EQ(missing.TrimmedRow(22), "");
  } else {
    EXPECT_EQ(missing.Read(), kExitFailure);
    EXPECT_THAT(missing.Row(22), HasSubstr("ECode error: 258"));
  }
}

TEST_P(HubReaderTest, AnyBytesReadWithoutACrash) {
  for (const std::string& bytes : reader().any_bytes()) {
    HubReaderRun t(reader());
    ASSERT_EQ(t.Read(bytes), -1);
    EXPECT_EQ(t.RowChangedOutsideDescription(), std::nullopt);
    // Conferences 0 to 20 are the ones with rows, so a higher number here would mean a record was
    // applied without a row to hold it.
    for (int n : t.Assigned()) EXPECT_LE(n, 20);
    for (int n = 0; n <= 24; ++n) {
      EXPECT_TRUE(t.table.CrossEchoFlags[n] == kTrue || t.table.CrossEchoFlags[n] == kFalse);
    }
    EXPECT_EQ(t.files.open_count(), 0);
  }
}

// The returned name becomes part of the test's name, so it must be unique among the readers and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Readers, HubReaderTest,
                         ::testing::Values(kWildmailReader, kGomailReader, kPostlinkReader),
                         [](const ::testing::TestParamInfo<HubReader>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace echogrid
