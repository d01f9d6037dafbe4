#include "console/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/notice.h"
#include "console/error_trap.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using testing::ElementsAre;

TEST(DiagnosticsTest, OneLineEachWithTheProgramsName) {
  TestRun t;
  Diagnose(t.console, "first");
  Diagnose(t.console, "second");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: first", "echogrid: second"));
}

TEST(DiagnosticsTest, ControlBytesNeverReachStandardError) {
  TestRun t;
  Diagnose(t.console, "a\nb\x1b[2J\r\x7f");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: a?b?[2J??"));
}

TEST(DiagnosticsTest, QuotedDataTextIsUtf8WithoutControlCharacters) {
  EXPECT_EQ(Quoted("HUB1.CFG"), "\"HUB1.CFG\"");
  EXPECT_EQ(Quoted("\x82T\x1b"), "\"\xC3\xA9T\xE2\x86\x90\"");
}

struct NoticeCase {
  Notice notice;
  std::string diagnostic;
};

// Every kind, in a folder with PATH unset, as the trap's diagnostic says it.
const std::vector<NoticeCase>& NoticeCases() {
  static const std::vector<NoticeCase> cases = {
      {{}, "failed: "},
      {{NoticeKind::kUnableToLocate, "CONFDESC.DAT"},
       "\"CONFDESC.DAT\" was not found in the current folder (/bbs) and PATH is not set; run "
       "echogrid in the BBS's folder, or put that folder on PATH"},
      {{NoticeKind::kErrorReading, "MAKEWILD.DAT"}, "failed: ERROR reading MAKEWILD.DAT"},
      {{NoticeKind::kNoConferenceCount, "MAKEWILD.DAT"},
       "MAKEWILD.DAT gives no usable number of conferences (1 to 1000 at offset 803); check "
       "that it is the BBS's own MAKEWILD.DAT and that it is whole"},
  };
  return cases;
}

TEST(DiagnosticsTest, EveryNoticeKindIsExplainedFromTheTable) {
  ASSERT_EQ(NoticeCases().size(), kNoticeKinds);
  for (const NoticeCase& c : NoticeCases()) {
    TestRun t;
    t.console.ErrorLogName = kLogName;
    t.console.ErrorNotice = c.notice;
    t.EndStatus([&] { ErrorTrap(t.console, 0); });
    EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: " + c.diagnostic));
    EXPECT_EQ(NoticeExplained(t.console, c.notice), c.diagnostic);
  }
}

// The diagnostic is found by the notice's kind: rewording every screen of the table leaves
// each diagnostic as it was, unless the diagnostic itself repeats the screen's words.
TEST(DiagnosticsTest, RewordedScreenWordsKeepTheirDiagnostic) {
  NoticeTable reworded = kNotices;
  for (NoticeText& row : reworded) row.screen = "Reworded {file}";
  for (const NoticeCase& c : NoticeCases()) {
    TestRun t;
    bool repeats_screen =
        NoticeTextOf(c.notice.kind).diagnostic.find(kScreenMark) != std::string_view::npos;
    std::string expected = repeats_screen ? "failed: Reworded " + c.notice.subject : c.diagnostic;
    EXPECT_EQ(NoticeExplained(t.console, c.notice, reworded), expected);
  }
}

}  // namespace
}  // namespace echogrid
