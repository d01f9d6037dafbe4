// Whole headless runs over the full BBS with one thing wrong, each with the lines it sends
// to standard error: every reason an entry is skipped, a control-file line that is not an
// entry, a missing TOMCAT.CFG, and each kind of failure. The screen and the report are the
// same as without diagnostics: the display only forwards them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "testing/bbs_files.h"
#include "testing/full_bbs.h"

namespace echogrid {
namespace {

// One run of the table below. The test starts from the full BBS, puts in the control file, takes
// files away, replaces MAKEWILD.DAT, sets the failing open and then the environment, and compares
// the exit status and the diagnostics with the last two members. The rows are positional, so a
// member added anywhere but at the end shifts the values in each row.
struct Case {
  std::string label;
  // Empty means that the full BBS's own control file stays, so this table cannot express a control
  // file without lines.
  std::vector<std::string> control_lines;  // replaces ECHOGRID.CFG when not empty
  std::vector<std::string> removed;        // files of /bbs taken away
  std::vector<std::string> environment;    // NAME=value
  // Empty means that no open fails, and the error kind is then not looked at.
  std::string fail_open;                   // this file of /bbs fails to open ...
  ErrorKind error = ErrorKind::kNone;      // ... with an error of this kind
  std::string makewild;                    // replaces MAKEWILD.DAT when not empty
  int status = 0;
  // Compared as a whole and in order. An empty list therefore demands silence, not merely that
  // nothing is checked.
  std::vector<std::string> lines;  // standard error, without "echogrid: "
};

// Googletest prints the parameter of a failing case through this operator. Without it the failure
// would show the raw bytes of the struct instead of the label.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

// The tail of the lines for a file or folder that is not there. It is a std::string and not a
// character array because the rows join it to literals with +, and two literals cannot be added.
const std::string kNotAlongPath =
    "; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X folder, not "
    "along PATH: run echogrid in the BBS's folder, or correct the entry";

// Rows with status 0 are runs that go on despite the notice: a skipped entry, a line that is no
// entry, a missing TOMCAT.CFG. Rows with status 1 are runs that fail. The last row combines two
// faults: a conference count of 0 makes the run write a log entry, the log then fails to open, and
// both lines must appear in that order.
std::vector<Case> Cases() {
  // Some rows depend on the stock files. "*.DAT" matches 5 names, MAKEWILD, CONFDESC, WMAIL, PLINK
  // and HUB, so one more .DAT file in the full BBS changes that line. In the row of lines that
  // read like entries, six lines give three notices: a line without "=", an unknown key and a
  // remark stay silent, and a tab is shown as "?".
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

// Ends each line with CR LF, the last one too: "A" and "B" become the six bytes A, CR, LF, B, CR,
// LF. An empty list gives an empty string.
std::string TextLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The fixture holds no state. It only ties the parameter type to the test, and each case builds
// its own FullBbsRun, so a fault set in one case cannot reach the next.
class DiagnosticsRunTest : public testing::TestWithParam<Case> {};

// Everything is arranged before the single call of Run; the expectations afterwards read only its
// exit status and the lines the fake display collected.
TEST_P(DiagnosticsRunTest, SaysWhatHappenedOnStandardError) {
  const Case& c = GetParam();
  FullBbsRun bbs;
  if (!c.control_lines.empty()) {
    bbs.t.files.AddFile("/bbs/ECHOGRID.CFG", TextLines(c.control_lines));
  }
  // Removal names files of the stock BBS, as with TOMCAT.CFG, which turns "found" into "missing"
  // without touching the other files.
  for (const std::string& name : c.removed) bbs.t.files.Remove("/bbs/" + name);
  if (!c.makewild.empty()) bbs.t.files.AddFile("/bbs/MAKEWILD.DAT", c.makewild);
  if (!c.fail_open.empty()) bbs.t.files.FailOpen("/bbs/" + c.fail_open, c.error);
  // The folder exists in all cases, also in the one where ECHOGRID_DRIVE_C is not set. That case's
  // message thus comes from the missing variable and not from a missing folder.
  bbs.t.files.AddDirectory("/dos/c");
  // Replaces the whole environment. A case with an empty list runs without PATH, which is why the
  // plain MAKEWILD.DAT case expects "PATH is not set" while the one with a PATH expects "nor along
  // PATH".
  bbs.t.host.environment = c.environment;
  EXPECT_EQ(bbs.Run(), c.status);
  // The table leaves out the program's prefix, and it is put back here. A line that reached the
  // display without "echogrid: " fails the comparison.
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back("echogrid: " + line);
  // Vector equality checks the number of lines, their order and their full text, so an extra
  // notice fails a case just as a missing one does.
  EXPECT_EQ(bbs.t.display.diagnostics, expected);
}

// Googletest accepts only letters, digits and underscores in a test name, so other characters
// become "_": "entry's file missing" gives entry_s_file_missing. Names must also be unique within
// the suite, so two labels may not differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  // The cast matters for bytes above 127: where char is signed they are negative, and std::isalnum
  // is undefined for negative values other than EOF.
  for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Each row becomes a test of its own with the name made from its label, so a single case can be
// picked out with a test filter.
INSTANTIATE_TEST_SUITE_P(HeadlessRuns, DiagnosticsRunTest, testing::ValuesIn(Cases()), CaseName);

// Runs of the full BBS with files replaced (an empty text removes the file), each with its
// lines on standard error and, where one was written, the conference lines of its report,
// which say the same as they do without the diagnostics.
struct FilesCase {
  std::string label;
  // Because an empty text stands for removal, a case cannot ask for a file of zero length. The map
  // holds one text per name, so the order of the names in a row does not matter.
  std::map<std::string, std::string> files;  // by name in /bbs
  // Some notices are held back when this is set, while the warnings and failures listed in the two
  // "quiet" rows must still come out.
  bool quiet = false;
  int status = 0;
  std::vector<std::string> lines;  // standard error, without "echogrid: "
  // The whole line is compared, so it also shows whether the hub's description was read
  // ("Lighthouse Net") or the row of dots stayed.
  std::string conference_0;        // the report's line of conference 0; "": not checked
};

// Serves the failure output of this table, as the operator for Case does for the first one.
std::ostream& operator<<(std::ostream& out, const FilesCase& c) { return out << c.label; }

std::string ControlFile(const std::vector<std::string>& lines) { return TextLines(lines); }

// Follows each reason why a description file could not be used: it is missing, it matches two
// names, or the hub file has no ".CFG" to derive its name from. The row of dots named here is what
// those cases expect in the report.
const std::string kKeepDots = "; with \"/D\" its conferences keep the row of dots";
// Begins with a blank because the quoted control-file line stands directly before it. The notice
// depends on what follows "/D": "/DOCS" and "/Daily" give it, while "/D the harbour hub" does not.
const std::string kRemark =
    " reads the hubs' descriptions: a \"/D\" anywhere after the file name's first character "
    "turns that on, also in a remark";
// This and the next constant enclose the list of conference numbers. With "1, 4" between them the
// line reads: names 2 conferences whose description in CONFDESC.DAT is empty or begins with a
// blank (1, 4); every reader passes such a conference over.
const std::string kPassedOver =
    " whose description in CONFDESC.DAT is empty or begins with a blank (";
const std::string kNoneRead = "); every reader passes such a conference over";

// The report's line of conference 0, of hub 12, with the hub description as given.
std::string WithHubDescription(const std::string& description) {
  return ConferenceLine(0, "Main Board", "", "12", description);
}

// A CONFDESC.DAT of the full BBS's names with the length bytes of the conferences set.
std::string ConfdescWithLengths(const std::map<int, uint8_t>& lengths) {
  // Seven names, so the records are those of conferences 0 to 6. A key of the lengths map has to
  // stay in that range to hit an existing record.
  Bytes bytes = ConfdescBytes(
      {"Main Board", "General Chat", "Programming", "Ham Radio", "Fishing", "Chess Club", "Books"});
  // The length is the first byte of a record, and record 0 starts at offset 0, so conference 4 has
  // its length at 4 * kConfdescRecordLength. Only that byte changes and the letters of the name
  // stay. A length of 0 thus makes an empty description, and one above 25 an invalid length.
  for (const auto& [conference, length] : lengths) {
    bytes.Byte(static_cast<size_t>(conference) * kConfdescRecordLength, length);
  }
  return bytes;
}

std::vector<FilesCase> FilesCases() {
  // The contents of the stock hub file, stored as HUB.TXT in one row. The file itself is then a
  // good hub file, and only its name, without ".CFG", keeps the description file from being found.
  const std::string hub_cfg = FullBbsFiles()["HUB.CFG"].bytes;
  // In the row of the first five numbers WMAIL.DAT names 6, 1, 2, 3, 4, 5, 1 and 900. Conference 1
  // counts once and 900 has no record in CONFDESC.DAT, which leaves 6 conferences; they are listed
  // in rising order, the first five and then "...". The row of eleven skipped entries has a
  // similar limit: ten lines in full, then one line that counts the 1 left over.
  return {
      {"description file present, /D at the end",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG/D"})}},
       false,
       0,
       {},
       WithHubDescription("Lighthouse Net")},
      {"description file present, /D before a remark",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG   /D the harbour hub"})}},
       false,
       0,
       {},
       WithHubDescription("Lighthouse Net")},
      {"description file missing",
       {{"HUB.DAT", ""}},
       false,
       0,
       {"ECHOGRID.CFG line 1: no description file \"HUB.DAT\" for \"HUB.CFG\"" + kKeepDots},
       WithHubDescription(" ............")},
      {"description file matching two names",
       {{"hub.dat", "another"}},
       false,
       0,
       {"ECHOGRID.CFG line 1: the description file \"HUB.DAT\" of \"HUB.CFG\" matches 2 names, "
        "and must be one file" +
        kKeepDots},
       WithHubDescription(" ............")},
      {"hub file without .CFG",
       {{"ECHOGRID.CFG", ControlFile({"; hubs", "TNET=HUB.TXT /D"})}, {"HUB.TXT", hub_cfg}},
       false,
       0,
       {"ECHOGRID.CFG line 2: \"HUB.TXT\" has no description file, as its name holds no "
        "\".CFG\" after its first character" +
        kKeepDots},
       ""},
      {"/D inside a remark",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG   see /DOCS for hubs"})}},
       false,
       0,
       {"ECHOGRID.CFG line 1: \"TNET=HUB.CFG   see /DOCS for hubs\"" + kRemark},
       WithHubDescription("Lighthouse Net")},
      {"/D beginning a word",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG /Daily"})}},
       false,
       0,
       {"ECHOGRID.CFG line 1: \"TNET=HUB.CFG /Daily\"" + kRemark},
       ""},
      {"/D in a remark and the description file missing",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG  old /Dos hub"})}, {"HUB.DAT", ""}},
       false,
       0,
       {"ECHOGRID.CFG line 1: \"TNET=HUB.CFG  old /Dos hub\"" + kRemark,
        "ECHOGRID.CFG line 1: no description file \"HUB.DAT\" for \"HUB.CFG\"" + kKeepDots},
       ""},
      {"description file unreadable",
       {{"HUB.DAT", "unreadable"}},
       false,
       1,
       {"\"HUB.DAT\": Permission denied (run-time error 70, permission denied); check that the "
        "file is a readable file, and that the current folder is writable for ECHOGRID.RPT and "
        "ECHOGRID.ERR"},
       ""},
      {"conferences passed over, each entry on its own",
       {{"CONFDESC.DAT", ConfdescWithLengths({{1, 0}, {4, 0}, {5, 0}})}},
       false,
       0,
       {"ECHOGRID.CFG line 2: \"WMAIL.DAT\" names 2 conferences" + kPassedOver + "1, 4" + kNoneRead,
        "ECHOGRID.CFG line 3: \"GOMAIL.CFG\" names 1 conference" + kPassedOver + "5" + kNoneRead},
       ""},
      {"long names counted, then passed over",
       {{"CONFDESC.DAT", ConfdescWithLengths({{2, 26}, {6, 255}})}},
       false,
       0,
       {"CONFDESC.DAT gives 2 conferences a name length above 25 (2, 6), which leaves their "
        "description empty",
        "ECHOGRID.CFG line 3: \"GOMAIL.CFG\" names 1 conference" + kPassedOver + "2" + kNoneRead,
        "ECHOGRID.CFG line 4: \"PLINK.DAT\" names 1 conference" + kPassedOver + "6" + kNoneRead},
       ""},
      {"the first five numbers and no more",
       {{"CONFDESC.DAT",
         ConfdescWithLengths({{0, 30}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}})},
        {"WMAIL.DAT",
         WildmailBytes(
             {{"A", 6}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 1}, {"H", 900}})}},
       false,
       0,
       {"CONFDESC.DAT gives 1 conference a name length above 25 (0), which leaves its "
        "description empty",
        "ECHOGRID.CFG line 1: \"HUB.CFG\" names 1 conference" + kPassedOver + "0" + kNoneRead,
        "ECHOGRID.CFG line 2: \"WMAIL.DAT\" names 6 conferences" + kPassedOver +
            "1, 2, 3, 4, 5, ..." + kNoneRead,
        "ECHOGRID.CFG line 3: \"GOMAIL.CFG\" names 2 conferences" + kPassedOver + "2, 5" +
            kNoneRead,
        "ECHOGRID.CFG line 4: \"PLINK.DAT\" names 2 conferences" + kPassedOver + "3, 6" +
            kNoneRead},
       ""},
      {"eleven skipped entries",
       {{"ECHOGRID.CFG", ControlFile(std::vector<std::string>(11, "GOMAIL="))}},
       false,
       0,
       {"ECHOGRID.CFG line 1: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 2: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 3: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 4: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 5: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 6: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 7: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 8: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 9: skipped the entry \"GOMAIL=\": it names no file",
        "ECHOGRID.CFG line 10: skipped the entry \"GOMAIL=\": it names no file",
        "and 1 more skipped entries"},
       ""},
      {"quiet keeps the warnings",
       {{"ECHOGRID.CFG", ControlFile({"TNET=HUB.CFG see /DOCS", "WILDMIAL=WMAIL.DAT",
                                      "GOMAIL=GOMAIL.CFG", "POSTLINK=NONE.DAT"})},
        {"TOMCAT.CFG", ""},
        {"HUB.DAT", ""},
        {"CONFDESC.DAT", ConfdescWithLengths({{2, 40}})}},
       true,
       0,
       {"ECHOGRID.CFG line 2: \"WILDMIAL=WMAIL.DAT\" is not an entry; did you mean WILDMAIL?",
        "ECHOGRID.CFG line 1: no description file \"HUB.DAT\" for \"HUB.CFG\"" + kKeepDots,
        "ECHOGRID.CFG line 4: skipped the entry \"POSTLINK=NONE.DAT\": no file \"NONE.DAT\" in "
        "/bbs" +
            kNotAlongPath},
       ""},
      {"quiet keeps the failures",
       {{"TOMCAT.CFG", ""}, {"MAKEWILD.DAT", ""}},
       true,
       1,
       {"\"MAKEWILD.DAT\" was not found in the current folder (/bbs) and PATH is not set; run "
        "echogrid in the BBS's folder, or put that folder on PATH"},
       ""},
  };
}

// Separate from the first fixture because a parameterized fixture has one parameter type, and this
// table's rows are FilesCase.
class FilesCaseTest : public testing::TestWithParam<FilesCase> {};

// Takes the same path as the first test, with two additions: the quiet switch, and a look into the
// report where the row gives a line for it.
TEST_P(FilesCaseTest, SaysWhatHappenedOnStandardError) {
  const FilesCase& c = GetParam();
  FullBbsRun bbs;
  for (const auto& [name, bytes] : c.files) {
    // An added file does not displace one whose name differs in case. The row with "hub.dat"
    // relies on this: HUB.DAT stays, and the run finds 2 matches for one DOS name.
    if (bytes.empty()) {
      bbs.t.files.Remove("/bbs/" + name);
    } else {
      bbs.t.files.AddFile("/bbs/" + name, bytes);
    }
  }
  // The text "unreadable" is a marker for this test. The file is there, so the search for it
  // succeeds, and only opening it is refused; the run must then end with error 70 instead of
  // keeping the dots.
  if (c.files.contains("HUB.DAT") && c.files.at("HUB.DAT") == "unreadable") {
    bbs.t.files.FailOpen("/bbs/HUB.DAT", ErrorKind::kAccessDenied);
  }
  // Set before Run, since the switch has to be in place when the first notices are made.
  bbs.t.console.diagnostics.quiet = c.quiet;
  EXPECT_EQ(bbs.Run(), c.status);
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back("echogrid: " + line);
  EXPECT_EQ(bbs.t.display.diagnostics, expected);
  // Rows that end with status 1 or whose interest lies only in the notices leave this empty, and
  // the report is then not read.
  if (!c.conference_0.empty()) {
    std::vector<std::string> lines = ConferenceLines(bbs.Report());
    // An assertion and not an expectation: with no conference lines, the access to lines[0] below
    // would read past the end of the vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.conference_0);
  }
}

// Applies the same rule as CaseName to this table's type: ", /D" turns into three underscores and
// a D. Labels must stay distinct after that change.
std::string FilesCaseName(const testing::TestParamInfo<FilesCase>& info) {
  std::string name;
  for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The prefix is the same as in the first table, and the fixture's name keeps the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(HeadlessRuns, FilesCaseTest, testing::ValuesIn(FilesCases()),
                         FilesCaseName);

}  // namespace
}  // namespace echogrid

namespace echogrid {
namespace {

// A folder or a device where a file was expected is named for what it is, whichever road
// the failure takes: a text file's run-time error or a file of records' ECode.
TEST(NoFileTest, AFolderOrADeviceIsNamedSo) {
  // Local to this test, where it hides the Case of the first table.
  struct Case {
    std::string name;
    // Decides what is put in the place of the removed file: true for a folder, false for an entry
    // that is neither a file nor a folder.
    bool folder;  // else a device
    std::string said;
  };
  const std::string kAdvice = "; echogrid reads files only: correct the name, or move that away";
  // HUB.CFG is read as text and fails with run-time error 70, while WMAIL.DAT is a file of records
  // and fails with ECode 261, which is 256 plus the DOS error 5. The first part of the message
  // must be the same on both roads.
  const std::vector<Case> cases = {
      {"HUB.CFG", true,
       "\"HUB.CFG\" is a folder, not a file (run-time error 70, permission denied)" + kAdvice},
      {"HUB.CFG", false,
       "\"HUB.CFG\" is a device or other special file, not a file (run-time error 70, "
       "permission denied)" +
           kAdvice},
      {"WMAIL.DAT", true,
       "\"WMAIL.DAT\" is a folder, not a file (ECode 261, DOS error 5, access denied; Element "
       "1)" +
           kAdvice},
  };
  for (const Case& c : cases) {
    FullBbsRun bbs;
    // The stock file goes first, so that its name then stands for the folder or the device alone.
    bbs.t.files.Remove("/bbs/" + c.name);
    if (c.folder) {
      bbs.t.files.AddDirectory("/bbs/" + c.name);
    } else {
      bbs.t.files.AddOther("/bbs/" + c.name);
    }
    EXPECT_EQ(bbs.Run(), 1);
    // The expected list has exactly one line, so a second, more general message about the same
    // failure would fail the test.
    EXPECT_EQ(bbs.t.display.diagnostics, std::vector<std::string>{"echogrid: " + c.said}) << c.name;
  }
}

// A write-protected report is named so, with what to do; the old report stays.
TEST(NoFileTest, AWriteProtectedReportIsNamedSoWithItsHint) {
  FullBbsRun bbs;
  // The old text has to be in place before the file is protected. It is also what the last
  // expectation looks for.
  bbs.t.files.AddFile("/bbs/ECHOGRID.RPT", "old report\r\n");
  bbs.t.files.SetReadOnly("/bbs/ECHOGRID.RPT");
  EXPECT_EQ(bbs.Run(), 1);
  EXPECT_EQ(bbs.t.display.diagnostics,
            std::vector<std::string>{
                "echogrid: cannot write \"ECHOGRID.RPT\": it is write-protected: make it "
                "writable, or remove it; nothing was written to it"});
  // The text must be unchanged to the byte, which shows that the run did not empty the report
  // before it met the protection.
  EXPECT_EQ(bbs.Report(), "old report\r\n");
}

}  // namespace
}  // namespace echogrid
