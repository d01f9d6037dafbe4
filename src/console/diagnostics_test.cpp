#include "console/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/test_run.h"

namespace echogrid {
namespace {

using testing::ElementsAre;

TEST(DiagnosticsTest, OneLineEachWithTheProgramsName) {
  TestRun t;
  Diagnose(t.run, "first");
  Diagnose(t.run, "second");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: first", "echogrid: second"));
}

TEST(DiagnosticsTest, ControlBytesNeverReachStandardError) {
  TestRun t;
  Diagnose(t.run, "a\nb\x1b[2J\r\x7f");
  EXPECT_THAT(t.display.diagnostics, ElementsAre("echogrid: a?b?[2J??"));
}

TEST(DiagnosticsTest, QuotedDataTextIsUtf8WithoutControlCharacters) {
  EXPECT_EQ(Quoted("HUB1.CFG"), "\"HUB1.CFG\"");
  EXPECT_EQ(Quoted("\x82T\x1b"), "\"\xC3\xA9T\xE2\x86\x90\"");
}

}  // namespace
}  // namespace echogrid
