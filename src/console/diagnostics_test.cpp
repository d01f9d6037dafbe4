#include "console/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
  Diagnose(t.console, DiagnosticKind::kSkippedEntry, "first");
  Diagnose(t.console, DiagnosticKind::kFailure, "second");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: first", "echogrid: second"));
}

TEST(DiagnosticsTest, ControlBytesNeverReachStandardError) {
  TestRun t;
  Diagnose(t.console, DiagnosticKind::kFailure, "a\nb\x1b[2J\r\x7f");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: a?b?[2J??"));
}

// A control byte of the data, a tab too, is a "?" and not its code page 437 glyph, which
// would read as a character of the name.
TEST(DiagnosticsTest, QuotedDataTextIsUtf8WithoutControlCharacters) {
  EXPECT_EQ(Quoted("HUB1.CFG"), "\"HUB1.CFG\"");
  EXPECT_EQ(Quoted("\x82T\x1b"), "\"\xC3\xA9T?\"");
  EXPECT_EQ(Quoted("\tTNET=A\x7f"), "\"?TNET=A?\"");
  EXPECT_EQ(Quoted(std::string(170, '\t')), "\"" + std::string(160, '?') + "...\"");
}

// --quiet leaves out every kind that is a note, and only those.
TEST(DiagnosticsTest, QuietLeavesOutTheNotesOnly) {
  for (const DiagnosticKindRow& row : kDiagnosticKindRows) {
    for (bool quiet : {false, true}) {
      TestRun t;
      t.console.diagnostics.quiet = quiet;
      Diagnose(t.console, row.kind, "line");
      bool left_out = quiet && row.severity == Severity::kNote;
      EXPECT_EQ(t.display.diagnostics.size(), left_out ? 0u : 1u)
          << static_cast<int>(row.kind) << " quiet " << quiet;
    }
  }
}

// Ten lines of a kind are said; the rest of that kind is counted in one line at the end of
// the program, each kind on its own.
TEST(DiagnosticsTest, MoreThanTenOfAKindEndWithOneCountingLine) {
  struct Case {
    int skipped;
    int failures;
    std::vector<std::string> counted;
  };
  const std::vector<Case> cases = {
      {10, 1, {}},
      {11, 1, {"echogrid: and 1 more skipped entries"}},
      {25, 12, {"echogrid: and 15 more skipped entries", "echogrid: and 2 more failures"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    t.console.ErrorLogName = kLogName;
    for (int n = 1; n <= c.skipped; ++n) {
      Diagnose(t.console, DiagnosticKind::kSkippedEntry, "skipped " + std::to_string(n));
    }
    for (int n = 1; n <= c.failures; ++n) Diagnose(t.console, DiagnosticKind::kFailure, "failed");
    size_t said = std::min(c.skipped, 10) + std::min(c.failures, 10);
    ASSERT_EQ(t.display.diagnostics.size(), said);
    EXPECT_EQ(t.display.diagnostics[9], "echogrid: skipped 10");
    t.EndStatus([&] { EndProgram(t.console); });
    std::vector<std::string> at_end(t.display.diagnostics.begin() + static_cast<long>(said),
                                    t.display.diagnostics.end());
    EXPECT_EQ(at_end, c.counted) << c.skipped;
    // Said once: a second end of the program says no more.
    t.EndStatus([&] { EndProgram(t.console); });
    EXPECT_EQ(t.display.diagnostics.size(), said + c.counted.size());
  }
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
