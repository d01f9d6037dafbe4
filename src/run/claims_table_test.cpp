// The claims table of whole runs: it agrees with the report, also where the data holds
// control bytes, and asking for it changes nothing else that the run shows or writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/terminal_output.h"
#include "run/command_line.h"
#include "run/run_sequence.h"
#include "table/claims.h"
#include "testing/bbs_files.h"
#include "testing/claims_check.h"
#include "testing/full_bbs.h"
#include "testing/large_bbs.h"
#include "testing/multi_fed_bbs.h"
#include "testing/sample_bbs.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using Files = std::map<std::string, std::string>;

// What a headless run shows and leaves behind.
struct Outcome {
  int status = -1;
  std::string report, screen, log, table;
  std::vector<std::string> diagnostics;
};

// Runs the BBS in /bbs, with --claims FILE when a FILE is given. The fake file system can
// be set up further before the run.
class BbsRun : public TestRun {
 public:
  BbsRun(const Files& bbs, std::optional<std::string> claims_file) : claims_file_(claims_file) {
    display.info.interactive = false;
    for (const auto& [name, bytes] : bbs) files.AddFile("/bbs/" + name, bytes);
    if (claims_file) {
      CommandLine command = ParseCommandLine({"--claims", *claims_file});
      claims_ = PrepareRun(console, command);
    }
  }

  Outcome Go() {
    Outcome outcome;
    outcome.status = RunProgram(console, claims_.get());
    outcome.report = files.Contents("/bbs/ECHOGRID.RPT").value_or("<none>");
    outcome.screen = display.final_screen ? ScreenDump(*display.final_screen) : "<none>";
    outcome.log = files.Contents("/bbs/ECHOGRID.ERR").value_or("<none>");
    outcome.diagnostics = display.diagnostics;
    if (claims_file_ == "-") {
      outcome.table = display.output;
    } else if (claims_file_) {
      outcome.table = files.Contents(*claims_file_).value_or("<none>");
    }
    return outcome;
  }

 private:
  std::optional<std::string> claims_file_;
  std::unique_ptr<ClaimsRecord> claims_;  // with a FILE
};

Files FullBbsFilesBytes() {
  Files bbs;
  for (const auto& [name, file] : FullBbsFiles()) bbs[name] = file.bytes;
  return bbs;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A TNET hub file of conference and hub pairs.
std::string TnetFile(const std::vector<std::pair<int, std::string>>& conference_hubs) {
  std::vector<std::string> lines = {"; hub file"};
  for (const auto& [conference, hub] : conference_hubs) {
    lines.push_back("CONF " + std::to_string(conference) + " = " + std::to_string(conference));
    lines.push_back("HUBNUM = " + hub);
  }
  return Lines(lines);
}

// A description file: 11 header lines, then hub lines and description lines.
std::string DescriptionFile(const std::vector<std::string>& pairs) {
  std::vector<std::string> lines(11, ";");
  lines.insert(lines.end(), pairs.begin(), pairs.end());
  return Lines(lines);
}

Outcome RunBbs(const Files& bbs, std::optional<std::string> claims_file) {
  return BbsRun(bbs, claims_file).Go();
}

// With and without the table: the same report, screen, log, diagnostics and status, and
// a table that agrees with the report.
void ExpectTableBesideTheSameRun(const Files& bbs) {
  Outcome plain = RunBbs(bbs, std::nullopt);
  Outcome claimed = RunBbs(bbs, "claims.csv");
  EXPECT_EQ(claimed.status, plain.status);
  EXPECT_EQ(claimed.report, plain.report);
  EXPECT_EQ(claimed.screen, plain.screen);
  EXPECT_EQ(claimed.log, plain.log);
  EXPECT_EQ(claimed.diagnostics, plain.diagnostics);
  EXPECT_EQ(ClaimsDisagreeWithReport(claimed.table, claimed.report), std::vector<std::string>{});
}

size_t CountRows(const std::string& table, const std::string& kind_and_role) {
  std::optional<std::vector<std::vector<std::string>>> rows = ParseCsv(table);
  if (!rows) return 0;
  size_t count = 0;
  for (const std::vector<std::string>& row : *rows) {
    if (row.size() == 11 && row[4] + " " + row[8] == kind_and_role) ++count;
  }
  return count;
}

TEST(ClaimsTableTest, OfTheSampleBbsAgreesWithItsReport) {
  ExpectTableBesideTheSameRun(SampleBbsFiles());
  Outcome claimed = RunBbs(SampleBbsFiles(), "claims.csv");
  EXPECT_EQ(claimed.status, 0);
  // HUB2.CFG claims conference 3 after HUB1.CFG; OLDLINK.DAT conference 2.
  EXPECT_NE(claimed.table.find("\r\n3,Programming: C & C++,CPROG,2,TNET,HUB2.CFG,hub number,"
                               "240,cross-echo,1,2\r\n"),
            std::string::npos)
      << claimed.table;
  EXPECT_NE(claimed.table.find("\r\n2,General Chat,GENCHAT,6,POSTLINK,OLDLINK.DAT,"
                               "hub description,OLDNET.CHAT,cross-echo,1,2\r\n"),
            std::string::npos);
}

// The entries field of every row of each conference, by conference.
std::map<int, std::set<std::string>> EntriesFields(const std::string& table) {
  std::map<int, std::set<std::string>> fields;
  std::optional<std::vector<std::vector<std::string>>> rows = ParseCsv(table);
  if (!rows) return {{-1, {"<not CSV>"}}};
  for (size_t at = 1; at < rows->size(); ++at) {
    const std::vector<std::string>& row = (*rows)[at];
    fields[std::stoi(row[0])].insert(row.size() == 11 ? row[10] : "<not 11 fields>");
  }
  return fields;
}

// Conference 19 is fed by HUB2.CFG's hub number and WMAIL.DAT's name: two entries in
// different columns, so no asterisk and no cross-echo row, but 2 in every row of it.
TEST(ClaimsTableTest, OfTheSampleBbsCountsTheEntriesOfEachConference) {
  Outcome claimed = RunBbs(SampleBbsFiles(), "claims.csv");
  ASSERT_EQ(claimed.status, 0);
  std::map<int, std::set<std::string>> fields = EntriesFields(claimed.table);
  EXPECT_EQ(fields[19], std::set<std::string>{"2"});
  EXPECT_EQ(fields[3], std::set<std::string>{"2"});  // HUB1.CFG and HUB2.CFG
  EXPECT_EQ(fields[4], std::set<std::string>{"1"});
  EXPECT_NE(claimed.table.find("\r\n19,DOS Help Desk,DOSHELP,2,TNET,HUB2.CFG,hub number,240,"
                               "wrote,1,2\r\n"),
            std::string::npos)
      << claimed.table;
  std::optional<std::vector<std::vector<std::string>>> rows = ParseCsv(claimed.table);
  ASSERT_TRUE(rows);
  for (const std::vector<std::string>& row : *rows) {
    EXPECT_FALSE(row[0] == "19" && row[8] != "wrote") << row[8];
  }
  EXPECT_NE(claimed.report.find("\r\n 19: DOS Help Desk"), std::string::npos);
}

class MultiFedTest : public testing::TestWithParam<MultiFedBbs> {};

// The entries of each conference, as the table's claims name them, and the asterisks of
// the report are the case's; the table agrees with the report and with itself.
TEST_P(MultiFedTest, EntriesAndAsterisksAreThoseOfTheClaims) {
  const MultiFedBbs& bbs = GetParam();
  Outcome claimed = RunBbs(bbs.files, "claims.csv");
  ASSERT_EQ(claimed.status, 0);
  EXPECT_EQ(ClaimsDisagreeWithReport(claimed.table, claimed.report), std::vector<std::string>{});
  std::map<int, std::set<std::string>> expected;
  for (auto [conference, entries] : bbs.entries) expected[conference] = {std::to_string(entries)};
  EXPECT_EQ(EntriesFields(claimed.table), expected) << claimed.table;
  std::set<int> asterisks;
  for (const std::string& line : ConferenceLines(claimed.report)) {
    if (line[4] == '*') asterisks.insert(std::stoi(line.substr(0, 3)));
  }
  EXPECT_EQ(asterisks, bbs.asterisks) << claimed.report;
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiFedTest, testing::ValuesIn(MultiFedBbses()),
                         [](const testing::TestParamInfo<MultiFedBbs>& info) {
                           return info.param.name;
                         });

TEST(ClaimsTableTest, OfTheLargestBbsAgreesWithItsReport) {
  for (int tnet_entries : {26, 98}) {
    SCOPED_TRACE(tnet_entries);
    ExpectTableBesideTheSameRun(LargeBbsFiles(tnet_entries));
  }
  Outcome claimed = RunBbs(LargeBbsFiles(26), "claims.csv");
  // Every hub file claims every conference. The first entry, a WILDMAIL file, writes the
  // hub descriptions, and each of the other 74 WILDMAIL, GOMAIL and POSTLINK files finds
  // them taken; 25 of the 26 TNET files find the hub numbers taken.
  EXPECT_EQ(CountRows(claimed.table, "WILDMAIL wrote"), 0u);
  EXPECT_EQ(CountRows(claimed.table, "WILDMAIL replaced"), 1000u);
  EXPECT_EQ(CountRows(claimed.table, "WILDMAIL cross-echo") +
                CountRows(claimed.table, "GOMAIL cross-echo") +
                CountRows(claimed.table, "POSTLINK cross-echo"),
            74000u);
  EXPECT_GE(CountRows(claimed.table, "TNET cross-echo"), 25000u);
}

// Small BBSes on the full BBS's seven conferences, each with a few of its files changed:
// the four kinds in different orders, with and without "/D".
struct SmallCase {
  std::string name;
  Files changed;
};

std::ostream& operator<<(std::ostream& out, const SmallCase& c) { return out << c.name; }

class SmallBbsClaimsTest : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallBbsClaimsTest, AgreeWithTheReport) {
  Files bbs = FullBbsFilesBytes();
  for (const auto& [name, bytes] : GetParam().changed) bbs[name] = bytes;
  ExpectTableBesideTheSameRun(bbs);
  Outcome claimed = RunBbs(bbs, "claims.csv");
  EXPECT_EQ(claimed.status, 0);
  EXPECT_GT(CountRows(claimed.table, "TNET wrote"), 0u) << claimed.table;
}

const std::string kAllHubs =
    TnetFile({{0, "12"}, {1, "12"}, {2, "7"}, {3, "12345"}, {4, "-5"}, {5, "7"}, {6, "31"}});
const std::string kDescriptions =
    DescriptionFile({"12", "Lighthouse Net", "7", "Harborside, the \"Hub\"", "2345", "Five digits",
                     "-5", "Below zero", "7", "Harborside again", "12", "Lighthouse Net, once more",
                     "31", "Riverbend Relay Station"});

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallBbsClaimsTest,
    testing::Values(
        SmallCase{"tnet_with_d_first", {{"HUB.CFG", kAllHubs}, {"HUB.DAT", kDescriptions}}},
        SmallCase{"tnet_with_d_last",
                  {{"ECHOGRID.CFG", Lines({"WILDMAIL=WMAIL.DAT", "GOMAIL=GOMAIL.CFG",
                                           "POSTLINK=PLINK.DAT", "TNET=HUB.CFG /D"})},
                   {"HUB.CFG", kAllHubs},
                   {"HUB.DAT", kDescriptions}}},
        SmallCase{"tnet_without_d_between",
                  {{"ECHOGRID.CFG", Lines({"WILDMAIL=WMAIL.DAT", "TNET=HUB.CFG",
                                           "GOMAIL=GOMAIL.CFG", "POSTLINK=PLINK.DAT"})},
                   {"HUB.CFG", kAllHubs}}},
        SmallCase{"two_tnet_files_and_a_file_read_twice",
                  {{"ECHOGRID.CFG",
                    Lines({"TNET=HUB2.CFG", "TNET=HUB.CFG /D", "WILDMAIL=WMAIL.DAT",
                           "WILDMAIL=WMAIL.DAT", "TNET=HUB.CFG /D", "POSTLINK=PLINK.DAT"})},
                   {"HUB.CFG", kAllHubs},
                   {"HUB.DAT", kDescriptions},
                   {"HUB2.CFG", TnetFile({{1, "40"}, {1, "40"}, {3, "41"}, {6, "40"}})}}},
        SmallCase{
            "empty_tags_and_names",
            {{"ECHOGRID.CFG", Lines({"POSTLINK=PLINK.DAT", "GOMAIL=GOMAIL.CFG",
                                     "WILDMAIL=WMAIL.DAT", "TNET=HUB.CFG /D"})},
             {"PLINK.DAT",
              PostlinkBytes({{"", "001"}, {"radio", "003"}, {"", "003"}, {"", "005"}})},
             {"GOMAIL.CFG",
              GomailBytes({{"10 ", 1, 0}, {"a name of seventeen", 3, 0}, {"20 chess", 5, 0}})},
             {"HUB.CFG", kAllHubs}}},
        SmallCase{
            "blank_names_leave_the_column_free",
            {{"ECHOGRID.CFG", Lines({"WILDMAIL=WMAIL.DAT", "POSTLINK=PLINK.DAT", "TNET=HUB.CFG"})},
             {"WMAIL.DAT", WildmailBytes({{"  ", 2}, {"   ", 6}, {"QuillNet", 1}})},
             {"HUB.CFG", kAllHubs}}},
        SmallCase{
            "descriptions_with_commas_quotes_and_high_bytes",
            {{"CONFDESC.DAT", ConfdescBytes({"Main Board", "Caf\x82, \"Chat\"", "Programming", "",
                                             "Fishing", "Chess Club", "Books \xAB\xBB"})},
             {"TOMCAT.CFG", Lines({"SHORTNAME = 1,CAF\x90,E", "SHORTNAME = 5,\"CHESS\""})},
             {"WMAIL.DAT", WildmailBytes({{"Quill,Net", 1}, {"Ang\"lers", 4}, {"No row", 3}})},
             {"HUB.CFG", kAllHubs},
             {"HUB.DAT", kDescriptions}}}),
    [](const testing::TestParamInfo<SmallCase>& info) { return info.param.name; });

// The full BBS grown to 50 conferences, so that its report has two pages, with the legend
// before the page break, as POSTLINK claims conference 1 after WILDMAIL.
Files TwoPageBbs() {
  Files bbs = FullBbsFilesBytes();
  std::vector<std::string> names = {"Main Board", "General Chat", "Programming", "Ham Radio",
                                    "Fishing",    "Chess Club",   "Books"};
  for (int n = 7; n < 50; ++n) names.push_back("Conference " + std::to_string(n));
  bbs["MAKEWILD.DAT"] = MakewildBytes("TEST BBS", 50);
  bbs["CONFDESC.DAT"] = ConfdescBytes(names);
  bbs["PLINK.DAT"] =
      PostlinkBytes({{"usenet.radio", "003"}, {"rec.books", "006"}, {"alt.chat", "001"}});
  return bbs;
}

// A field of the BBS's files that reaches the report, written with a text around one byte.
struct DataField {
  std::string name;
  std::string before, after;  // the field's text is before + the byte + after
  std::string shown;          // how the report shows it with a "?" for the byte
  bool in_table;              // the claims table shows it too
  std::string not_held;       // bytes that the field cannot hold (a line end in a text file)
  Files (*bbs)(const std::string& text);
};

std::ostream& operator<<(std::ostream& out, const DataField& field) { return out << field.name; }

Files WithBbsName(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["MAKEWILD.DAT"] = MakewildBytes(text, 50);
  return bbs;
}

Files WithDescription(const std::string& text) {
  Files bbs = TwoPageBbs();
  Bytes records = ConfdescBytes({"Main Board", "General Chat", text});
  bbs["CONFDESC.DAT"] = records.str() + bbs["CONFDESC.DAT"].substr(records.str().size());
  return bbs;
}

Files WithShortName(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["TOMCAT.CFG"] = Lines({"SHORTNAME = 1," + text, "SHORTNAME = 5,CHESS"});
  return bbs;
}

Files WithTnetDescription(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["HUB.DAT"] = DescriptionFile({"12", text});
  return bbs;
}

Files WithWildmailName(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["WMAIL.DAT"] = WildmailBytes({{text, 1}, {"Anglers", 4}});
  return bbs;
}

Files WithGomailTag(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["GOMAIL.CFG"] = GomailBytes({{text, 2, 0}, {"20 chess", 5, 0}});
  return bbs;
}

Files WithPostlinkTag(const std::string& text) {
  Files bbs = TwoPageBbs();
  bbs["PLINK.DAT"] = PostlinkBytes({{text, "003"}, {"rec.books", "006"}, {"alt.chat", "001"}});
  return bbs;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// Every byte 0-8, 10-31 and 127 that the field can hold.
std::string ControlBytesHeldBy(const DataField& field) {
  std::string bytes;
  for (int code = 0; code < 128; ++code) {
    bool control = (code < 0x20 && code != '\t') || code == 0x7F;
    if (control && field.not_held.find(static_cast<char>(code)) == std::string::npos) {
      bytes += static_cast<char>(code);
    }
  }
  return bytes;
}

class ControlByteInDataTest : public testing::TestWithParam<DataField> {};

// The report and the claims table are those of the same BBS with a "?" in the byte's place:
// the same columns, lines and page breaks, and no control byte of the data in the report.
TEST_P(ControlByteInDataTest, IsWrittenAsAQuestionMarkInTheReportAndTheClaimsTable) {
  const DataField& field = GetParam();
  Outcome question_mark = RunBbs(field.bbs(field.before + "?" + field.after), "claims.csv");
  ASSERT_EQ(question_mark.status, 0);
  EXPECT_EQ(Occurrences(question_mark.report, "\r\n"), 69u);  // 7 + 47 + 3 + 2 + 7 + 3
  EXPECT_EQ(Occurrences(question_mark.report, "\r\n\f\r\n"), 1u);
  EXPECT_EQ(ConferenceLines(question_mark.report).size(), 50u);
  EXPECT_NE(question_mark.report.find(field.shown), std::string::npos) << question_mark.report;
  EXPECT_EQ(question_mark.table.find(field.shown) != std::string::npos, field.in_table);
  for (char byte : ControlBytesHeldBy(field)) {
    SCOPED_TRACE(static_cast<int>(byte));
    Outcome control = RunBbs(field.bbs(field.before + byte + field.after), "claims.csv");
    EXPECT_EQ(control.status, 0);
    EXPECT_EQ(control.report, question_mark.report);
    EXPECT_EQ(control.table, question_mark.table);
    EXPECT_EQ(StrayControlBytes(control.report), std::vector<size_t>{});
    EXPECT_EQ(ClaimsDisagreeWithReport(control.table, control.report), std::vector<std::string>{});
  }
}

const std::string kTextLineEnds = {'\n', '\x1A'};

INSTANTIATE_TEST_SUITE_P(
    Fields, ControlByteInDataTest,
    testing::Values(
        DataField{"bbs_name", "TEST", "BBS", "TEST?BBS", false, "", WithBbsName},
        DataField{"description", "Program", "ming", "Program?ming", true, "", WithDescription},
        DataField{"short_name", "GEN", "CHAT", "GEN?CHAT", true, kTextLineEnds, WithShortName},
        DataField{"tnet_description", "Lighthouse", "Net", "Lighthouse?Net", true, kTextLineEnds,
                  WithTnetDescription},
        // A WILDMAIL name and a POSTLINK tag end at a NUL.
        DataField{"wildmail_name", "Quill", "Net", "Quill?Net", true, std::string(1, '\0'),
                  WithWildmailName},
        DataField{"gomail_tag", "10 ch", "at", "CH?AT", true, "", WithGomailTag},
        DataField{"postlink_tag", "usenet", "radio", "USENET?RADIO", true, std::string(1, '\0'),
                  WithPostlinkTag}),
    [](const testing::TestParamInfo<DataField>& info) { return info.param.name; });

// A GOMAIL name without a blank gives the tag from its tab on: the tab stays in the report,
// and the claims table shows its glyph, as the report reads on a PC screen.
TEST(ClaimsTableTest, TheTabOfAGomailTagStaysInTheReport) {
  Outcome claimed = RunBbs(WithGomailTag("x\ttab"), "claims.csv");
  ASSERT_EQ(claimed.status, 0);
  EXPECT_EQ(ConferenceLines(claimed.report)[2], ConferenceLine(2, "Programming", "", "", "\tTAB"));
  EXPECT_NE(claimed.table.find(",GOMAIL,GOMAIL.CFG,hub description,\xE2\x97\x8BTAB,wrote,1,1\r\n"),
            std::string::npos)
      << claimed.table;
  EXPECT_EQ(StrayControlBytes(claimed.report), std::vector<size_t>{});
  EXPECT_EQ(ClaimsDisagreeWithReport(claimed.table, claimed.report), std::vector<std::string>{});
}

TEST(ClaimsTableTest, NamesEachFileAsItsEntryGivesIt) {
  Files bbs = FullBbsFilesBytes();
  bbs["ECHOGRID.CFG"] = Lines({"; remark", "TNET=HUB.C?G /D  a wildcard", "WILDMAIL=wmail.dat"});
  Outcome claimed = RunBbs(bbs, "claims.csv");
  ASSERT_EQ(claimed.status, 0);
  EXPECT_NE(claimed.table.find("\r\n0,Main Board,,1,TNET,HUB.C?G,hub number,12,wrote,1,1\r\n"),
            std::string::npos)
      << claimed.table;
  EXPECT_NE(claimed.table.find(",2,WILDMAIL,WMAIL.DAT,hub description,QuillNet,wrote,1,1\r\n"),
            std::string::npos);
}

TEST(ClaimsTableTest, ARunThatFailsWritesNoneAndLeavesAnOldOneAlone) {
  Files bbs = FullBbsFilesBytes();
  bbs.erase("MAKEWILD.DAT");
  bbs["claims.csv"] = "an old table";
  Outcome plain = RunBbs(bbs, std::nullopt);
  Outcome claimed = RunBbs(bbs, "claims.csv");
  EXPECT_EQ(claimed.status, 1);
  EXPECT_EQ(claimed.table, "an old table");
  EXPECT_EQ(claimed.screen, plain.screen);
  EXPECT_EQ(claimed.log, plain.log);
  EXPECT_EQ(claimed.diagnostics, plain.diagnostics);
}

TEST(ClaimsTableTest, ToStandardOutputTakesThePlaceOfTheFinalScreen) {
  Outcome to_file = RunBbs(FullBbsFilesBytes(), "claims.csv");
  BbsRun to_output(FullBbsFilesBytes(), "-");
  Outcome outcome = to_output.Go();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.table, to_file.table);
  EXPECT_EQ(outcome.screen, "<none>");
  EXPECT_EQ(outcome.report, to_file.report);
  EXPECT_FALSE(to_output.files.Contents("/bbs/-"));
}

struct Unwritable {
  std::string name;
  std::string file;
  ErrorKind error;
  std::string why = "";  // the refusal, when the output is refused
};

std::ostream& operator<<(std::ostream& out, const Unwritable& c) { return out << c.name; }

class UnwritableClaimsFileTest : public testing::TestWithParam<Unwritable> {};

// The message names the file and what the system said; the run's status becomes 1 and the
// report is written all the same.
TEST_P(UnwritableClaimsFileTest, IsSaidOnStandardErrorWithStatusOne) {
  const Unwritable& c = GetParam();
  Outcome plain = RunBbs(FullBbsFilesBytes(), std::nullopt);
  BbsRun claimed(FullBbsFilesBytes(), c.file);
  claimed.files.AddDirectory("/bbs/FOLDER");
  claimed.files.AddFile("/bbs/LOCKED.CSV", "old");
  claimed.files.SetReadOnly("/bbs/LOCKED.CSV");
  claimed.files.FailWrite("/bbs/BROKEN.CSV", ErrorKind::kMediaError);
  claimed.display.output_error = MakeHostError(ErrorKind::kMediaError);
  Outcome outcome = claimed.Go();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.report, plain.report);
  EXPECT_EQ(outcome.log, "<none>");
  std::vector<std::string> expected = plain.diagnostics;
  expected.push_back("echogrid: cannot write the claims table to \"" + c.file +
                     "\": " + (c.why.empty() ? SystemErrorText(MakeHostError(c.error)) : c.why));
  EXPECT_EQ(outcome.diagnostics, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnwritableClaimsFileTest,
    testing::Values(Unwritable{"folder", "FOLDER", ErrorKind::kAccessDenied,
                               "it is no regular file"},
                    Unwritable{"read_only", "LOCKED.CSV", ErrorKind::kAccessDenied,
                               "it is write-protected: make it writable, or remove it"},
                    Unwritable{"missing_folder", "NOWHERE/claims.csv", ErrorKind::kFileNotFound},
                    Unwritable{"write_fails", "BROKEN.CSV", ErrorKind::kMediaError},
                    Unwritable{"standard_output_closed", "-", ErrorKind::kMediaError}),
    [](const testing::TestParamInfo<Unwritable>& info) { return info.param.name; });

}  // namespace
}  // namespace echogrid
