// Whole headless runs over the full BBS with one thing wrong, each with the lines it sends
// to standard error: every reason an entry is skipped, a control-file line that is not an
// entry, a missing TOMCAT.CFG, and each kind of failure. The screen and the report are the
// same as without diagnostics: the display only forwards them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "testing/bbs_files.h"
#include "testing/full_bbs.h"

namespace echogrid {
namespace {

struct Case {
  std::string label;
  std::vector<std::string> control_lines;  // replaces ECHOGRID.CFG when not empty
  std::vector<std::string> removed;        // files of /bbs taken away
  std::vector<std::string> environment;    // NAME=value
  std::string fail_open;                   // this file of /bbs fails to open ...
  ErrorKind error = ErrorKind::kNone;      // ... with an error of this kind
  std::string makewild;                    // replaces MAKEWILD.DAT when not empty
  int status = 0;
  std::vector<std::string> lines;  // standard error, without "echogrid: "
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

const std::string kNotAlongPath =
    "; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X folder, not "
    "along PATH: run echogrid in the BBS's folder, or correct the entry";

std::vector<Case> Cases() {
  return {
      {"a normal run says nothing", {}, {}, {}, "", ErrorKind::kNone, "", 0, {}},
      {"entry names no file",
       {"TNET=HUB.CFG", "GOMAIL="},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 2: skipped the entry \"GOMAIL=\": it names no file"}},
      {"entry's file missing",
       {"TNET=HUB3.CFG /D  the third hub"},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"TNET=HUB3.CFG /D  the third hub\": no file "
        "\"HUB3.CFG\" in /bbs" +
        kNotAlongPath}},
      {"entry's folder missing",
       {"WILDMAIL=WMAIL\\WMAIL.DAT"},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"WILDMAIL=WMAIL\\WMAIL.DAT\": no folder \"WMAIL\" "
        "in /bbs" +
        kNotAlongPath}},
      {"entry's drive without a variable",
       {"TNET=C:\\TNET\\HUB.CFG"},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"TNET=C:\\TNET\\HUB.CFG\": drive C: stands for no "
        "folder; set ECHOGRID_DRIVE_C to the folder that drive C: is"}},
      {"entry's drive folder lacks the file",
       {"TNET=C:\\HUB.CFG"},
       {},
       {"ECHOGRID_DRIVE_C=/dos/c"},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"TNET=C:\\HUB.CFG\": no file \"HUB.CFG\" in "
        "/dos/c" +
        kNotAlongPath}},
      {"entry's wildcard matches several files",
       {"POSTLINK=*.DAT"},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"POSTLINK=*.DAT\": \"*.DAT\" matches 5 names; an "
        "entry must name exactly one file"}},
      {"lines that read like entries",
       {"WILDMAIL = WMAIL.DAT", "\tTNET=HUB.CFG", "GOMAIL\t=GOMAIL.CFG", "TNET HUBS BELOW",
        "FIDO=FOO.CFG", "; TNET=HUB.CFG"},
       {},
       {},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"ECHOGRID.CFG line 1: \"WILDMAIL = WMAIL.DAT\" is not an entry and was ignored: a blank "
        "stands before its \"=\"",
        "ECHOGRID.CFG line 2: \"?TNET=HUB.CFG\" is not an entry and was ignored: a tab stands "
        "before its key",
        "ECHOGRID.CFG line 3: \"GOMAIL?=GOMAIL.CFG\" is not an entry and was ignored: a tab "
        "stands before its \"=\""}},
      {"TOMCAT.CFG missing",
       {},
       {"TOMCAT.CFG"},
       {"PATH=/usr/bin"},
       "",
       ErrorKind::kNone,
       "",
       0,
       {"TOMCAT.CFG was not found in the current folder (/bbs) nor along PATH; the TOMCAT "
        "short names stay empty"}},
      {"MAKEWILD.DAT missing",
       {},
       {"MAKEWILD.DAT"},
       {},
       "",
       ErrorKind::kNone,
       "",
       1,
       {"\"MAKEWILD.DAT\" was not found in the current folder (/bbs) and PATH is not set; run "
        "echogrid in the BBS's folder, or put that folder on PATH"}},
      {"MAKEWILD.DAT missing, PATH with an empty element",
       {},
       {"MAKEWILD.DAT"},
       {"PATH=/usr/bin::/srv/bbs"},
       "",
       ErrorKind::kNone,
       "",
       1,
       {"\"MAKEWILD.DAT\" was not found in the current folder (/bbs) nor along PATH, up to the "
        "first empty element of it; run echogrid in the BBS's folder, or put that folder on "
        "PATH"}},
      {"conference count unusable",
       {},
       {},
       {},
       "",
       ErrorKind::kNone,
       MakewildBytes("TEST BBS", 0),
       1,
       {"MAKEWILD.DAT gives no usable number of conferences (1 to 1000 at offset 803); check "
        "that it is the BBS's own MAKEWILD.DAT and that it is whole"}},
      {"run-time error 67 on a hub file",
       {},
       {},
       {},
       "HUB.CFG",
       ErrorKind::kTooManyOpenFiles,
       "",
       1,
       {"\"HUB.CFG\": Too many open files (run-time error 67, too many files); close other "
        "programs or raise the limit of open files (ulimit -n)"}},
      {"run-time error 70 on the control file",
       {},
       {},
       {},
       "ECHOGRID.CFG",
       ErrorKind::kAccessDenied,
       "",
       1,
       {"\"ECHOGRID.CFG\": Permission denied (run-time error 70, permission denied); check that "
        "the file is a readable file, and that the current folder is writable for ECHOGRID.RPT "
        "and ECHOGRID.ERR"}},
      {"ECode on a file of records",
       {},
       {},
       {},
       "CONFDESC.DAT",
       ErrorKind::kAccessDenied,
       "",
       1,
       {"\"CONFDESC.DAT\": Permission denied (ECode 261, DOS error 5, access denied; Element 0); "
        "check that the file is a readable file, not a folder or a device"}},
      {"the log cannot be written",
       {},
       {},
       {},
       "ECHOGRID.ERR",
       ErrorKind::kMediaError,
       MakewildBytes("TEST BBS", 0),
       1,
       {"MAKEWILD.DAT gives no usable number of conferences (1 to 1000 at offset 803); check "
        "that it is the BBS's own MAKEWILD.DAT and that it is whole",
        "\"ECHOGRID.ERR\": Input/output error (run-time error 72, disk media error) while the "
        "entry was appended to ECHOGRID.ERR; check the disk or device that holds the file"}},
  };
}

std::string TextLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class DiagnosticsRunTest : public testing::TestWithParam<Case> {};

TEST_P(DiagnosticsRunTest, SaysWhatHappenedOnStandardError) {
  const Case& c = GetParam();
  FullBbsRun bbs;
  if (!c.control_lines.empty()) {
    bbs.t.files.AddFile("/bbs/ECHOGRID.CFG", TextLines(c.control_lines));
  }
  for (const std::string& name : c.removed) bbs.t.files.Remove("/bbs/" + name);
  if (!c.makewild.empty()) bbs.t.files.AddFile("/bbs/MAKEWILD.DAT", c.makewild);
  if (!c.fail_open.empty()) bbs.t.files.FailOpen("/bbs/" + c.fail_open, c.error);
  bbs.t.files.AddDirectory("/dos/c");
  bbs.t.host.environment = c.environment;
  EXPECT_EQ(bbs.Run(), c.status);
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back("echogrid: " + line);
  EXPECT_EQ(bbs.t.display.diagnostics, expected);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(HeadlessRuns, DiagnosticsRunTest, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace echogrid
