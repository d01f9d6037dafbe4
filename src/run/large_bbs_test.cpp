#include "testing/large_bbs.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "run/control_file.h"
#include "run/run_sequence.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                        std::sregex_iterator()));
}

// The largest BBS is what the benchmark says it is: 101 entries of all four kinds, every
// hub file claiming every conference, so that every conference of the report is a
// cross-echo with a hub number and a hub description.
TEST(LargeBbsTest, EveryHubFileClaimsEveryConference) {
  for (int tnet_entries : {26, 98}) {
    SCOPED_TRACE(tnet_entries);
    TestRun t;
    t.display.info.interactive = false;
    for (const auto& [name, bytes] : LargeBbsFiles(tnet_entries)) {
      t.files.AddFile("/bbs/" + name, bytes);
    }
    ASSERT_EQ(RunProgram(t.console), 0);
    const std::string control = *t.files.Contents("/bbs/ECHOGRID.CFG");
    TestRun entries;
    entries.files.AddFile("/bbs/ECHOGRID.CFG", control);
    EXPECT_EQ(ReadControlFile(entries.console).size(), kMaxControlEntries);
    EXPECT_EQ(Count(control, std::regex("\\nTNET=TNET\\d\\d\\.CFG /D\\r")), tnet_entries);
    for (const char* key : {"WILDMAIL=", "GOMAIL=", "POSTLINK="}) {
      EXPECT_GE(Count(control, std::regex(std::string("\\n") + key)), 1) << key;
    }
    const std::string report = t.files.Contents("/bbs/ECHOGRID.RPT").value_or("");
    // Number, asterisk, description, short name (none for the highest conference), hub
    // number, hub description.
    std::regex line("\\n *\\d+:\\*\\S.{24} {8}(CONF\\d{3}| {7}) {10}[ \\d]{3}\\d {3}\\S");
    EXPECT_EQ(Count(report, line), kLargeBbsConferences);
  }
}

}  // namespace
}  // namespace echogrid
