#include "base/notice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace echogrid {
namespace {

struct ScreenCase {
  Notice notice;
  std::string words;  // as the status screen shows them and the error log records them
};

TEST(NoticeTest, EveryKindShowsItsWordsFromTheTable) {
  const std::vector<ScreenCase> cases = {
      {{}, ""},
      {{NoticeKind::kUnableToLocate, "MAKEWILD.DAT"}, "Unable to locate MAKEWILD.DAT"},
      {{NoticeKind::kErrorReading, "CONFDESC.DAT"}, "ERROR reading CONFDESC.DAT"},
      {{NoticeKind::kNoConferenceCount, "MAKEWILD.DAT"},
       "Unable to determine maximum conference number."},
  };
  std::set<NoticeKind> kinds;
  for (const ScreenCase& c : cases) {
    kinds.insert(c.notice.kind);
    EXPECT_EQ(ScreenWords(c.notice), c.words);
    EXPECT_EQ(NoticeTextOf(c.notice.kind).kind, c.notice.kind);
  }
  EXPECT_EQ(kinds.size(), kNoticeKinds) << "a kind without its words here";
}

TEST(NoticeTest, OnlyTheNoneKindIsEmpty) {
  EXPECT_TRUE(Notice{}.empty());
  for (const NoticeText& row : kNotices) {
    Notice notice{row.kind, ""};
    EXPECT_EQ(notice.empty(), row.kind == NoticeKind::kNone);
    EXPECT_EQ(ScreenWords(notice).empty(), row.kind == NoticeKind::kNone);
  }
}

// The words follow the table that is given: a reworded table rewords every notice.
TEST(NoticeTest, RewordedTableRewordsTheScreen) {
  NoticeTable reworded = kNotices;
  reworded[static_cast<size_t>(NoticeKind::kUnableToLocate)].screen = "{file} is nowhere";
  EXPECT_EQ(ScreenWords({NoticeKind::kUnableToLocate, "TOMCAT.CFG"}, reworded),
            "TOMCAT.CFG is nowhere");
  EXPECT_EQ(ScreenWords({NoticeKind::kErrorReading, "TOMCAT.CFG"}, reworded),
            "ERROR reading TOMCAT.CFG");
}

struct FillCase {
  std::string text;
  std::string filled;
};

TEST(NoticeTest, MarksAreFilledInOnceEach) {
  const std::vector<FillCase> cases = {
      {"no marks at all", "no marks at all"}, {"{file}", "A{b}"},
      {"{file}{where}", "A{b}there"},         {"{file} and {file}", "A{b} and A{b}"},
      {"{other} {file", "{other} {file"},     {"", ""},
  };
  for (const FillCase& c : cases) {
    EXPECT_EQ(FilledIn(c.text, {{kFileMark, "A{b}"}, {kWhereMark, "there"}}), c.filled) << c.text;
  }
  // A value that holds a mark keeps it: the value is never read for marks.
  EXPECT_EQ(FilledIn("{file}", {{kFileMark, "{where}"}, {kWhereMark, "there"}}), "{where}");
}

}  // namespace
}  // namespace echogrid
