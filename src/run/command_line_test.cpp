/*
 * Checks the way from arguments to a parsed line, and from there to an answer or to the set-up of
 * a run. Tables of cases drive three parameterized suites: which lines are taken, which outputs
 * clash, and which records PrepareRun and PreparePage return. The other tests look at the help,
 * the version and the refusals, where messages are compared whole, so a change of wording has to
 * be made here too. AnswerOf joins parsing and answering for them; PrintAnswer is not called, so
 * the texts are compared before anything is printed.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/screen_layout.h"
#include "run/version.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using Action = CommandLine::Action;

// One command line and what the parser makes of it. For an output option without its FILE, refused
// holds the option's name, not the argument as typed.
struct LineCase {
  std::vector<std::string> arguments;
  Action action;
  std::string refused;
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, TakesOrRefuses) {
  CommandLine command = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(command.action, GetParam().action);
  // Checked for lines that are taken as well, where it has to be empty. The empty argument is
  // refused with an empty text too, so there only the action tells the two apart.
  EXPECT_EQ(command.refused, GetParam().refused);
}

// Pairs of rows mark the borders of a rule. "--version -h" and "/? --version" show that the first
// of them decides, "--help --HELP" that a later bad argument still refuses, and "--claims --"
// against "-- --" that "--" is a FILE in one place and a refused word in the other.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    testing::Values(
        LineCase{{}, Action::kRun, ""}, LineCase{{"--help"}, Action::kHelp, ""},
        LineCase{{"-h"}, Action::kHelp, ""}, LineCase{{"--version"}, Action::kVersion, ""},
        LineCase{{"--version", "-h"}, Action::kVersion, ""},
        LineCase{{"--verbose"}, Action::kRefuse, "--verbose"}, LineCase{{"/?"}, Action::kHelp, ""},
        LineCase{{"/?", "--version"}, Action::kHelp, ""}, LineCase{{"/?x"}, Action::kRefuse, "/?x"},
        LineCase{{"--"}, Action::kRun, ""}, LineCase{{"--help", "--"}, Action::kHelp, ""},
        LineCase{{"--", "--help"}, Action::kRefuse, "--help"},
        LineCase{{"--", "/?"}, Action::kRefuse, "/?"},
        LineCase{{"--", "--"}, Action::kRefuse, "--"},
        LineCase{{"--claims", "--"}, Action::kRun, ""},
        LineCase{{"sample"}, Action::kRefuse, "sample"}, LineCase{{""}, Action::kRefuse, ""},
        LineCase{{"--help", "--HELP"}, Action::kRefuse, "--HELP"},
        LineCase{{"--help="}, Action::kRefuse, "--help="},
        LineCase{{"--html", "p.html"}, Action::kRun, ""},
        LineCase{{"--html=p.html"}, Action::kRun, ""},
        LineCase{{"--html"}, Action::kRefuse, "--html"},
        LineCase{{"--html="}, Action::kRefuse, "--html"},
        LineCase{{"--htmlx"}, Action::kRefuse, "--htmlx"}));

// -q and --quiet are taken with any other option and make the run leave out its notes.
TEST(CommandLineQuietTest, QuietIsTakenAndSetsTheRunUp) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    bool quiet;
  };
  // The last three rows are near misses of the two names: other case, a doubled letter and a
  // value. They are refused because --quiet is matched as a whole argument.
  const std::vector<Case> cases = {
      {{}, Action::kRun, false},
      {{"-q"}, Action::kRun, true},
      {{"--quiet"}, Action::kRun, true},
      {{"--claims", "c.csv", "-q"}, Action::kRun, true},
      {{"-q", "--help"}, Action::kHelp, true},
      {{"--QUIET"}, Action::kRefuse, false},
      {{"-qq"}, Action::kRefuse, false},
      {{"--quiet=1"}, Action::kRefuse, false},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << testing::PrintToString(c.arguments);
    // PrepareRun is meant for a line that runs the program, so the quiet column counts only in
    // rows with kRun.
    if (c.action != Action::kRun) continue;
    // A new console for each row, so that the flag set by one row cannot pass for the result of
    // the next.
    TestRun t;
    std::unique_ptr<ClaimsRecord> claims = PrepareRun(t.console, command);
    EXPECT_EQ(t.console.diagnostics.quiet, c.quiet) << testing::PrintToString(c.arguments);
  }
}

// The parts of a CommandAnswer that these tests compare; its what is left out, as it serves only
// the message for a failed write.
struct Answer {
  int status;
  std::string out, err;
};

// Takes the arguments through the parser and AnswerCommandLine in one step, as the program would
// for a line that it does not run.
Answer AnswerOf(const std::vector<std::string>& arguments) {
  CommandAnswer answer = AnswerCommandLine(ParseCommandLine(arguments));
  return {answer.status, answer.out, answer.err};
}

TEST(CommandLineAnswerTest, HelpGoesToStandardOutputWithStatusZero) {
  Answer answer = AnswerOf({"--help"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  EXPECT_TRUE(answer.out.starts_with("Usage: echogrid")) << answer.out;
  // Looks for key words instead of the whole text, so the help can be reworded as long as it still
  // names the files, the variables and the exit statuses.
  for (const char* fact : {"ECHOGRID.RPT", "ECHOGRID.ERR", "PATH", "ECHOGRID_DRIVE_X", "NO_COLOR",
                           "Exit status", "128+n"}) {
    EXPECT_NE(answer.out.find(fact), std::string::npos) << fact;
  }
  EXPECT_EQ(AnswerOf({"-h"}).out, answer.out);
}

// Every line fits a terminal of 80 columns.
TEST(CommandLineAnswerTest, HelpFitsEightyColumns) {
  std::string help = HelpText();
  // Each pass measures one line: end is the position of its line end, and the next line starts one
  // past it.
  for (size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    // This must stop the test and not merely note a failure: with end at npos, end + 1 wraps round
    // to 0 and the loop would begin again at the first line.
    ASSERT_NE(end, std::string::npos) << "the help does not end with a line end";
    // Counts bytes without the line end, which equals columns as long as the help is plain ASCII.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_NE(help.find("/?"), std::string::npos);
  // Anchored to the start of a line and followed by blanks, so that only the entry for "--" itself
  // matches, not "--claims" or another longer option.
  EXPECT_NE(help.find("\n  --  "), std::string::npos);
  EXPECT_EQ(AnswerOf({"/?"}).out, help);
}

TEST(CommandLineAnswerTest, VersionIsOneLine) {
  Answer answer = AnswerOf({"--version"});
  EXPECT_EQ(answer.status, 0);
  // Equality with the whole text also proves that there is a single line end and nothing after it.
  EXPECT_EQ(answer.out, std::string("echogrid ") + kVersion + "\n");
  EXPECT_EQ(answer.err, "");
}

// The version is kept once, as CMake's project version, which --version prints (above); the
// screen's first title line is a fixed text of its own, and changing the one without the
// other fails here.
TEST(CommandLineAnswerTest, TitleLineCarriesTheBuildsVersion) {
  // The blanks at both ends belong to the title line and are compared too.
  EXPECT_EQ(std::string(kTitleLine1),
            std::string(" ECHOGRID version ") + kVersion + ", for Wildcat 3.x BBS data files ");
}

TEST(CommandLineAnswerTest, RefusalIsOneLineOnStandardErrorWithStatusTwo) {
  // The leading "-" makes this an unknown option; "sample" below has none and is an unexpected
  // argument. Both get the same status.
  Answer option = AnswerOf({"--verbose"});
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.out, "");
  EXPECT_EQ(option.err, "echogrid: unknown option '--verbose'; try 'echogrid --help'\n");
  Answer word = AnswerOf({"sample"});
  EXPECT_EQ(word.status, 2);
  EXPECT_EQ(word.err, "echogrid: unexpected argument 'sample'; try 'echogrid --help'\n");
}

// After "--" nothing is an option: an argument that would be one is refused as a word.
TEST(CommandLineAnswerTest, ArgumentAfterTheEndOfTheOptionsIsRefusedAsAWord) {
  // Each argument gets a command line of its own, since parsing stops at the first refusal. "-" is
  // among them because without the "--" before it, it would be called an unknown option.
  for (const char* argument : {"--help", "-h", "--verbose", "--", "/?", "-"}) {
    Answer answer = AnswerOf({"--", argument});
    EXPECT_EQ(answer.status, 2) << argument;
    EXPECT_EQ(answer.out, "") << argument;
    EXPECT_EQ(answer.err, std::string("echogrid: unexpected argument '") + argument +
                              "'; try 'echogrid --help'\n")
        << argument;
  }
}

// A command line with the complete refusal expected for it, line end included.
struct ClashCase {
  std::vector<std::string> arguments;
  std::string err;  // standard error; empty when the line is taken
};

// GoogleTest prints a parameter with this operator when a case fails, so the message shows the
// arguments instead of the bytes of the struct. It stands in the namespace of ClashCase, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const ClashCase& c) {
  for (const std::string& argument : c.arguments) out << argument << " ";
  return out;
}

class OutputClashTest : public testing::TestWithParam<ClashCase> {};

// The names are compared as text, so that the command line looks at no file; what the
// text cannot tell (a link, "..", a full path) the run refuses when it writes.
TEST_P(OutputClashTest, RefusesTwoOutputsOntoOneFileWithStatusTwo) {
  const ClashCase& c = GetParam();
  CommandLine command = ParseCommandLine(c.arguments);
  Answer answer = AnswerOf(c.arguments);
  // For a line that is taken there is no refusal to compare, so only its action is checked.
  if (c.err.empty()) {
    EXPECT_EQ(command.action, Action::kRun);
    return;
  }
  EXPECT_EQ(command.action, Action::kRefuse);
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, c.err);
}

// The end of the refusal when the claims table is the later output; the rows below put the quoted
// option in front of it.
const std::string kOntoTheReport =
    " names the file of the report; give the claims table a file of its own\n";
const std::string kOntoTheLog =
    " names the file of the error log; give the claims table a file of its own\n";

// The rows with an empty text show where the comparison stops. "OLD/../ECHOGRID.RPT" keeps its
// ".." and so differs from "ECHOGRID.RPT", and "/ECHOGRID.ERR" keeps its slash. In the row with
// --claims given twice, only the last FILE is compared. The "--help" row shows that a clash
// refuses even a line that would only print the help.
INSTANTIATE_TEST_SUITE_P(
    Lines, OutputClashTest,
    testing::Values(ClashCase{{"--claims", "ECHOGRID.RPT"},
                              "echogrid: '--claims ECHOGRID.RPT'" + kOntoTheReport},
                    ClashCase{{"--claims", "./echogrid.err"},
                              "echogrid: '--claims ./echogrid.err'" + kOntoTheLog},
                    ClashCase{{"--claims=.//./Echogrid.Rpt"},
                              "echogrid: '--claims .//./Echogrid.Rpt'" + kOntoTheReport},
                    ClashCase{{"--claims", "t.csv", "--claims", "ECHOGRID.ERR"},
                              "echogrid: '--claims ECHOGRID.ERR'" + kOntoTheLog},
                    ClashCase{{"--help", "--claims", "ECHOGRID.RPT"},
                              "echogrid: '--claims ECHOGRID.RPT'" + kOntoTheReport},
                    ClashCase{{"--claims", "ECHOGRID.RPT", "--claims", "t.csv"}, ""},
                    ClashCase{{"--claims", "ECHOGRID.RPT.CSV"}, ""},
                    ClashCase{{"--claims", "OLD/ECHOGRID.RPT"}, ""},
                    ClashCase{{"--claims", "OLD/../ECHOGRID.RPT"}, ""},
                    ClashCase{{"--claims", "/ECHOGRID.ERR"}, ""}, ClashCase{{"--claims", "-"}, ""},
                    ClashCase{{"--html", "./Echogrid.Rpt"},
                              "echogrid: '--html ./Echogrid.Rpt' names the file of the report; "
                              "give the grid page a file of its own\n"},
                    ClashCase{{"--claims", "grid.csv", "--html", "GRID.CSV"},
                              "echogrid: '--html GRID.CSV' names the file of the claims table; "
                              "give the grid page a file of its own\n"},
                    ClashCase{{"--html", "-", "--claims=-"},
                              "echogrid: '--html -' and '--claims -' both name standard output; "
                              "give one of them a FILE\n"},
                    ClashCase{{"--html", "-", "--claims", "grid.csv"}, ""},
                    ClashCase{{"--html", "grid.html", "--claims", "grid.csv"}, ""}));

// Standard output taken twice, as a second output option would: the rule is the one
// that ParseCommandLine applies to the command line's outputs.
TEST(OutputClashTest, StandardOutputTwiceIsAClash) {
  std::vector<CommandOutput> outputs = CommandOutputs(ParseCommandLine({"--claims", "-"}));
  // The report, the log and the claims table, in that order. The test stops here if the count is
  // wrong, as outputs[2] is used below.
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(OutputsClash(outputs), "");
  outputs.push_back({"the grid page", "--html", "grid.html"});
  EXPECT_EQ(OutputsClash(outputs), "");
  // Changes the page's target in place; it comes after the claims table in the list, so the
  // sentence names it first.
  outputs.back().target = "-";
  EXPECT_EQ(OutputsClash(outputs),
            "'--html -' and '--claims -' both name standard output; give one of them a FILE");
  // Both names reduce to CLAIMS.CSV, but the sentence quotes the target as it was given, with its
  // "./" and its case.
  outputs.back().target = "./Claims.CSV";
  outputs[2].target = "claims.csv";
  EXPECT_EQ(OutputsClash(outputs),
            "'--html ./Claims.CSV' names the file of the claims table; give the grid page a "
            "file of its own");
}

// A run not asked for the claims table or the page gets no record, so its readers make no
// claim; one asked for the table records for the last FILE given, and keeps standard
// output for "-".
struct PrepareCase {
  std::vector<std::string> arguments;
  // Also true for --html alone, where file is "" because no table is to be written.
  bool recorded;
  std::string file;
  bool output_taken;
  // Has a default so that rows without a page can leave it out.
  std::string page_file = "";  // empty: no page
};

class PrepareRunTest : public testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareRunTest, MakesTheClaimsRecordOnlyForTheClaimsOption) {
  const PrepareCase& c = GetParam();
  TestRun t;
  std::unique_ptr<ClaimsRecord> claims = PrepareRun(t.console, ParseCommandLine(c.arguments));
  // Stops the test on a mismatch; after it, a null record is an expected one and the name is
  // compared only when there is a record.
  ASSERT_EQ(claims != nullptr, c.recorded);
  if (claims) {
    EXPECT_EQ(claims->file_name, c.file);
  }
  EXPECT_EQ(t.console.screen.output_taken, c.output_taken);
  EXPECT_EQ(t.run.claims, nullptr);  // RunProgram hands it in
  // PreparePage works from the command line alone, so it needs nothing from the PrepareRun call
  // above.
  std::unique_ptr<GridPageRecord> page = PreparePage(ParseCommandLine(c.arguments));
  ASSERT_EQ(page != nullptr, !c.page_file.empty());
  if (page) {
    EXPECT_EQ(page->file_name, c.page_file);
  }
}

// output_taken follows from either option. With "--html=- --claims t.csv" the page takes standard
// output while the table goes to t.csv; with "--claims - --html p.html" it is the other way round.
// In the row with two --claims, b.csv replaces a.csv.
INSTANTIATE_TEST_SUITE_P(
    Lines, PrepareRunTest,
    testing::Values(PrepareCase{{}, false, "", false},
                    PrepareCase{{"--claims", "t.csv"}, true, "t.csv", false},
                    PrepareCase{{"--claims=a.csv", "--claims", "b.csv"}, true, "b.csv", false},
                    PrepareCase{{"--claims", "-"}, true, "-", true},
                    // The page is made of the claims: they are recorded, and the table is
                    // written only with --claims.
                    PrepareCase{{"--html", "p.html"}, true, "", false, "p.html"},
                    PrepareCase{{"--html", "-"}, true, "", true, "-"},
                    PrepareCase{{"--html=-", "--claims", "t.csv"}, true, "t.csv", true, "-"},
                    PrepareCase{{"--claims", "-", "--html", "p.html"}, true, "-", true, "p.html"}));

TEST(CommandLineAnswerTest, ControlBytesOfARefusedArgumentAreNotEchoed) {
  // The argument holds two control bytes, an escape and a line end. Each is expected as one "?",
  // while the printable "[2J" between them stays, so the refusal remains one line and sends no
  // control sequence to the terminal.
  Answer answer = AnswerOf({"x\x1b[2Jy\n"});
  EXPECT_EQ(answer.err, "echogrid: unexpected argument 'x?[2Jy?'; try 'echogrid --help'\n");
}

}  // namespace
}  // namespace echogrid
