/*
 * Runs the POSTLINK reader on records built from raw field bytes and checks the rows and flags it
 * leaves. The cases cover what this format adds to the shared claim rules: turning three bytes
 * into a conference number and fourteen into a tag. Each case starts a new run, since a
 * description left by an earlier one would count as taken.
 */
#include "hubs/postlink.h"

#include <gtest/gtest.h>

#include "testing/bbs_files.h"
#include "testing/hub_reader_run.h"

namespace echogrid {
namespace {

// A run with conferences 0 to 20, each described "Conference n", and PLINK.CFG to read.
struct PostlinkRun : HubReaderRun {
  PostlinkRun() : HubReaderRun(kPostlinkReader) {}
};

// Reading stops at the first NUL or letter, so "5" and two NULs give 5. "-12" is read as -12,
// outside 0 to 999, and its record is dropped.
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

// Blanks are stripped before the cut at the NUL, so "ab \0 cd" leaves "AB " with its blank, which
// the blank-filled field does not show.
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

// The claim is judged by the row, not by the tag: conference 4 is already taken and gets flagged,
// while 6 stays blank and free for "later".
TEST(ReadPostlinkFileTest, AnEmptyTagWritesNothingButStillFlags) {
  PostlinkRun t;
  std::string empty(14, ' ');
  ASSERT_EQ(t.Read(PostlinkBytes(
                {{"taken", "4"}, {empty, "4"}, {std::string(14, '\0'), "6"}, {"later", "6"}})),
            -1);
  EXPECT_EQ(t.Description(4), "TAKEN         ");
  EXPECT_EQ(t.table.CrossEchoFlags[4], kTrue);
  EXPECT_EQ(t.Description(6), "LATER         ");
  EXPECT_EQ(t.table.CrossEchoFlags[6], kFalse);
}

}  // namespace
}  // namespace echogrid
