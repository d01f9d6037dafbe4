/*
 * Checks which outputs the guard refuses and in what words. Each case builds a fresh fake file
 * system, reads one file, places an output and compares the refusal with the expected text, where
 * an empty text means the output may be written. A last test covers adding the same name twice.
 */
#include "host/output_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "host/fake_host.h"

namespace echogrid {
namespace {

// The guard of a run in /bbs: its control file, a control entry's file that does not
// exist yet, and its report.
OutputGuard RunGuard() {
  OutputGuard guard;
  Guard(guard, "/bbs/ECHOGRID.CFG", std::string(kProgramInputWhat));
  Guard(guard, "/bbs/hubs/HUB9.CFG", std::string(kEntryFileWhat));
  Guard(guard, "/bbs/ECHOGRID.RPT", std::string(kReportWhat));
  return guard;
}

// The label appears only in the trace of a failing case.
struct GuardCase {
  const char* label;
  const char* output;     // the output's path
  std::string_view what;  // the output's own what
  const char* refusal;    // "" when it may be written
};

TEST(OutputGuardTest, RefusesTheRunsFilesByNameLinkAndReading) {
  // The link case is caught by the identity of the file, since CFG.LNK resembles no guarded name.
  // The hub file and the report do not exist, so only folder and name can match them. The report
  // passes as its own output because names with the output's own what are skipped.
  const GuardCase cases[] = {
      {"an input by its name", "/bbs/ECHOGRID.CFG", kClaimsTableWhat,
       "is an input file of the program"},
      {"an input in another case", "/bbs/echogrid.cfg", kClaimsTableWhat,
       "is an input file of the program"},
      {"an input through a link", "/bbs/CFG.LNK", kClaimsTableWhat,
       "is an input file of the program"},
      {"an entry's file that does not exist yet", "/bbs/hubs/hub9.cfg", kLogWhat,
       "is a file named by a control entry"},
      {"another output", "/bbs/Echogrid.Rpt", kClaimsTableWhat, "is the report"},
      {"the output's own name", "/bbs/ECHOGRID.RPT", kReportWhat, ""},
      {"a file the run read", "/bbs/OTHER.DAT", kClaimsTableWhat, "is a file that this run reads"},
      {"a name of its own", "/bbs/CLAIMS.CSV", kClaimsTableWhat, ""},
      {"the same name in another folder", "/elsewhere/ECHOGRID.CFG", kClaimsTableWhat, ""},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFileSystem files;
    files.AddFile("/bbs/ECHOGRID.CFG", "TNET=HUB9.CFG\r\n");
    files.AddFile("/bbs/OTHER.DAT", "data");
    files.AddDirectory("/bbs/hubs");
    files.AddDirectory("/elsewhere");
    files.AddLink("/bbs/CFG.LNK", "ECHOGRID.CFG");
    int fd = -1;
    // Read and closed before the output is placed: having been read is enough for a refusal, even
    // though the file is no longer open and no guarded name mentions it.
    ASSERT_TRUE(files.Open("/bbs/OTHER.DAT", OpenAccess::kRead, fd).ok());
    files.Close(fd);
    OutputPlace place;
    ASSERT_TRUE(files.PlaceOutput(c.output, place).ok());
    EXPECT_EQ(GuardRefusal(files, RunGuard(), place, c.what), c.refusal);
    files.ReleasePlace(place);
    // A refused place must be released just like an accepted one.
    EXPECT_EQ(files.places_held(), 0);
  }
}

TEST(OutputGuardTest, ANameIsGuardedOnce) {
  OutputGuard guard;
  Guard(guard, "/bbs/HUB.CFG", std::string(kEntryFileWhat));
  Guard(guard, "/bbs/HUB.CFG", std::string(kEntryFileWhat));
  Guard(guard, "/bbs/HUB.DAT", std::string(kEntryFileWhat));
  // The second call repeats both path and what and adds nothing; the third differs in its path.
  EXPECT_EQ(guard.names.size(), 2u);
}

}  // namespace
}  // namespace echogrid
