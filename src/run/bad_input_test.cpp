// Whole runs over the full BBS with one input file damaged: empty, one byte long, cut at
// and one byte around each record or line end, all 0x00, all 0xFF, NUL bytes in its lines.
// Each case gives the exit status, the error rows of the screen, the log entry (or none)
// and the report's conference lines (or no report). Then text lines of 50 MB without a
// line end, control bytes and escape sequences in names, and listed entries that are no
// regular files in the fake file system (the host's own in bad_input_posix_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "host/fake_host.h"
#include "host/terminal_output.h"
#include "run/run_sequence.h"
#include "testing/bbs_files.h"
#include "testing/full_bbs.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
  int status = 0;
  // Rows and the text each holds; rows 20 to 23 not named here are blank.
  std::vector<std::pair<int, std::string>> rows;
  std::optional<std::string> log_notice;  // the notice line of the one log entry
  std::optional<Lines> report;            // the conference lines; none: no report
};

struct BadInput {
  std::string label;
  std::string file;
  std::string bytes;
  Outcome outcome;
};

std::ostream& operator<<(std::ostream& out, const BadInput& c) { return out << c.label; }

Outcome Normal(const Lines& lines) { return Outcome{0, {}, std::nullopt, lines}; }

Outcome UnusableCount() {
  const std::string notice = "Unable to determine maximum conference number.";
  return Outcome{1,
                 {{20, notice},
                  {22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<"},
                  {23, " Program will terminate in 5 seconds - or strike any key "}},
                 notice,
                 std::nullopt};
}

// The full report with some conferences' lines replaced; an empty text removes the line.
Lines FullWith(const std::map<int, std::string>& changes) {
  Lines lines = FullBbsLines();
  for (const auto& [conference, line] : changes) lines[static_cast<size_t>(conference)] = line;
  Lines kept;
  for (const std::string& line : lines) {
    if (!line.empty()) kept.push_back(line);
  }
  return kept;
}

// The whole literal, NUL bytes included.
template <size_t N>
std::string Literal(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Cut(const std::string& bytes, size_t length) {
  if (length <= bytes.size()) return bytes.substr(0, length);
  return bytes + std::string(length - bytes.size(), 'X');
}

// Cases of a file: empty, one byte, each boundary -1, +0, +1, all 0x00, all 0xFF.
// outcome_of_length gives the outcome of the file cut to (or grown to) a length.
template <typename F>
void AddCuts(std::vector<BadInput>& cases, const std::string& file, F outcome_of_length) {
  const BbsFile bbs_file = FullBbsFiles().at(file);
  const std::string& bytes = bbs_file.bytes;
  cases.push_back({file + " empty", file, "", outcome_of_length(0)});
  cases.push_back({file + " one byte", file, bytes.substr(0, 1), outcome_of_length(1)});
  std::vector<size_t> lengths;
  for (size_t boundary : bbs_file.boundaries) {
    for (size_t length : {boundary - 1, boundary, boundary + 1}) {
      if (lengths.empty() || length > lengths.back()) lengths.push_back(length);
    }
  }
  for (size_t length : lengths) {
    cases.push_back({file + " cut to " + std::to_string(length), file, Cut(bytes, length),
                     outcome_of_length(length)});
  }
}

void AddFills(std::vector<BadInput>& cases, const std::string& file, const Outcome& zeros,
              const Outcome& ones) {
  size_t size = FullBbsFiles().at(file).bytes.size();
  cases.push_back({file + " all 0x00", file, std::string(size, '\0'), zeros});
  cases.push_back({file + " all 0xFF", file, std::string(size, '\xFF'), ones});
}

// The conference count is read from bytes 803 and 804 of the blank-filled record.
void MakewildCases(std::vector<BadInput>& cases) {
  AddCuts(cases, "MAKEWILD.DAT",
          [](size_t length) { return length >= 805 ? Normal(FullBbsLines()) : UnusableCount(); });
  AddFills(cases, "MAKEWILD.DAT", UnusableCount(), UnusableCount());
}

// Conferences without a whole record have no line, except that the short names of 1 and
// 5 make lines of their own once any row exists.
Lines ConfdescLines(size_t records) {
  std::map<int, std::string> changes;
  for (int conference = static_cast<int>(records); conference <= 6; ++conference) {
    changes[conference] = "";
  }
  if (records == 1) changes[1] = ConferenceLine(1, "", "GENCHAT");
  if (records >= 1 && records <= 5) changes[5] = ConferenceLine(5, "", "CHESS");
  return FullWith(changes);
}

void ConfdescCases(std::vector<BadInput>& cases) {
  AddCuts(cases, "CONFDESC.DAT",
          [](size_t length) { return Normal(ConfdescLines(std::min<size_t>(length / 600, 7))); });
  Lines blank_names = {ConferenceLine(1, "", "GENCHAT"), ConferenceLine(5, "", "CHESS")};
  AddFills(cases, "CONFDESC.DAT", Normal(blank_names), Normal(blank_names));
}

// The lines when only the first entries of the control file are read.
Lines EntriesRead(int entries) {
  std::map<int, std::string> changes;
  if (entries < 1) changes[0] = ConferenceLine(0, "Main Board");
  if (entries < 2) {
    changes[1] = ConferenceLine(1, "General Chat", "GENCHAT");
    changes[4] = ConferenceLine(4, "Fishing");
  }
  if (entries < 3) {
    changes[2] = ConferenceLine(2, "Programming");
    changes[5] = ConferenceLine(5, "Chess Club", "CHESS");
  }
  if (entries < 4) {
    changes[3] = ConferenceLine(3, "Ham Radio");
    changes[6] = ConferenceLine(6, "Books");
  }
  return FullWith(changes);
}

// The end of the file ends a last line without its LF, and a CR before it is dropped as
// before a LF: an entry cut just before its LF is read whole.
void ControlFileCases(std::vector<BadInput>& cases) {
  AddCuts(cases, "ECHOGRID.CFG", [](size_t length) {
    if (length < 16) return Normal(EntriesRead(0));
    if (length < 36) return Normal(EntriesRead(1));
    if (length < 55) return Normal(EntriesRead(2));
    if (length < 75) return Normal(EntriesRead(3));
    return Normal(EntriesRead(4));
  });
  AddFills(cases, "ECHOGRID.CFG", Normal(EntriesRead(0)), Normal(EntriesRead(0)));
  cases.push_back({"ECHOGRID.CFG NUL in an entry", "ECHOGRID.CFG",
                   Literal("TNET=HUB.CFG /D\r\nWILDMAIL=WMAIL.DAT\r\nGOMAIL=GOMAIL.CFG\r\n"
                           "POSTLINK=PLINK.DAT\0old\r\n"),
                   Normal(FullBbsLines())});
  cases.back().outcome.rows.push_back({16, Literal("    Processing file: PLINK.DAT\0OLD    ")});
}

void TomcatCases(std::vector<BadInput>& cases) {
  const std::string general = "General Chat";
  auto lines = [&](const std::string& first, const std::string& second) {
    return FullWith({{1, ConferenceLine(1, general, first, "", "QuillNet")},
                     {5, ConferenceLine(5, "Chess Club", second, "", "CHESS")}});
  };
  AddCuts(cases, "TOMCAT.CFG", [&](size_t length) {
    if (length < 22) return Normal(lines("", ""));
    if (length < 43) return Normal(lines("GENCHAT", ""));
    return Normal(FullBbsLines());
  });
  AddFills(cases, "TOMCAT.CFG", Normal(lines("", "")), Normal(lines("", "")));
  cases.push_back({"TOMCAT.CFG NUL in a short name", "TOMCAT.CFG",
                   Literal("SHORTNAME = 1,GEN\0CHAT\r\nSHORTNAME = 5,CHESS\r\n"),
                   Normal(lines("GEN?CHAT", "CHESS"))});
}

// A CR before the missing LF does not stop the number.
void HubFileCases(std::vector<BadInput>& cases) {
  Lines no_hub = FullWith({{0, ConferenceLine(0, "Main Board")}});
  AddCuts(cases, "HUB.CFG",
          [&](size_t length) { return length >= 24 ? Normal(FullBbsLines()) : Normal(no_hub); });
  AddFills(cases, "HUB.CFG", Normal(no_hub), Normal(no_hub));
  cases.push_back(
      {"HUB.CFG NUL in its lines", "HUB.CFG", Literal("CONF 0\0 = 0\r\nHUBNUM = 1\0002\r\n"),
       Normal(FullWith({{0, ConferenceLine(0, "Main Board", "", "1", " ............")}}))});
}

void DescriptionFileCases(std::vector<BadInput>& cases) {
  auto described = [](const std::string& description) {
    return Normal(FullWith({{0, ConferenceLine(0, "Main Board", "", "12", description)}}));
  };
  AddCuts(cases, "HUB.DAT", [&](size_t length) {
    if (length < 115) return described(" ............");
    if (length < 129) return described("L");
    return Normal(FullBbsLines());
  });
  AddFills(cases, "HUB.DAT", described(" ............"), described(" ............"));
  std::string with_nul = FullBbsFiles().at("HUB.DAT").bytes;
  with_nul[with_nul.find(' ', 114)] = '\0';
  cases.push_back(
      {"HUB.DAT NUL in a description", "HUB.DAT", with_nul, described("Lighthouse?Net")});
}

// Records are read while whole; the first record of WILDMAIL follows a header block,
// those of GOMAIL two.
void HubRecordCases(std::vector<BadInput>& cases) {
  Lines wildmail_one = FullWith({{4, ConferenceLine(4, "Fishing")}});
  Lines wildmail_none = FullWith(
      {{1, ConferenceLine(1, "General Chat", "GENCHAT")}, {4, ConferenceLine(4, "Fishing")}});
  AddCuts(cases, "WMAIL.DAT", [&](size_t length) {
    return Normal(length >= 2529 ? FullBbsLines() : length >= 1686 ? wildmail_one : wildmail_none);
  });
  AddFills(cases, "WMAIL.DAT", Normal(wildmail_none), Normal(wildmail_none));

  Lines gomail_one = FullWith({{5, ConferenceLine(5, "Chess Club", "CHESS")}});
  Lines gomail_none = FullWith(
      {{2, ConferenceLine(2, "Programming")}, {5, ConferenceLine(5, "Chess Club", "CHESS")}});
  AddCuts(cases, "GOMAIL.CFG", [&](size_t length) {
    return Normal(length >= 3824 ? FullBbsLines() : length >= 2868 ? gomail_one : gomail_none);
  });
  AddFills(cases, "GOMAIL.CFG", Normal(gomail_none), Normal(gomail_none));

  // Conference text without digits reads as 0, whose hub description TNET has taken.
  Lines postlink_one = FullWith({{6, ConferenceLine(6, "Books")}});
  Lines postlink_none =
      FullWith({{3, ConferenceLine(3, "Ham Radio")}, {6, ConferenceLine(6, "Books")}});
  AddCuts(cases, "PLINK.DAT", [&](size_t length) {
    return Normal(length >= 224 ? FullBbsLines() : length >= 112 ? postlink_one : postlink_none);
  });
  Lines postlink_cross = postlink_none;
  postlink_cross[0] = ConferenceLine(0, "Main Board", "", "12", "Lighthouse Net", true);
  AddFills(cases, "PLINK.DAT", Normal(postlink_cross), Normal(postlink_cross));
}

std::vector<BadInput> Cases() {
  std::vector<BadInput> cases;
  MakewildCases(cases);
  ConfdescCases(cases);
  ControlFileCases(cases);
  TomcatCases(cases);
  HubFileCases(cases);
  DescriptionFileCases(cases);
  HubRecordCases(cases);
  return cases;
}

class BadInputTest : public testing::TestWithParam<BadInput> {
 protected:
  FullBbsRun bbs;
  TestRun& t = bbs.t;
};

TEST_P(BadInputTest, EndsAsTheTableSays) {
  const BadInput& c = GetParam();
  t.files.AddFile("/bbs/" + c.file, c.bytes);
  const Outcome& outcome = c.outcome;
  ASSERT_EQ(bbs.Run(), outcome.status);
  for (int row = 20; row <= 23; ++row) {
    bool named = false;
    for (const auto& [expected_row, text] : outcome.rows) named |= expected_row == row;
    if (!named) {
      EXPECT_EQ(t.TextColumn(row), 0) << "row " << row << ": " << t.Row(row);
    }
  }
  for (const auto& [row, text] : outcome.rows) {
    EXPECT_NE(t.Row(row).find(text), std::string::npos) << "row " << row << ": " << t.Row(row);
  }
  std::optional<std::string> log = t.files.Contents("/bbs/ECHOGRID.ERR");
  if (outcome.log_notice) {
    ASSERT_TRUE(log);
    EXPECT_EQ(LogEntryBody(*log), Lines{*outcome.log_notice}) << *log;
  } else {
    EXPECT_FALSE(log) << *log;
  }
  std::optional<std::string> report = t.files.Contents("/bbs/ECHOGRID.RPT");
  if (outcome.report) {
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rfind(std::string(36, ' ') + "TEST BBS\r\n", 0), 0u);
    EXPECT_EQ(ConferenceLines(*report), *outcome.report);
  } else {
    EXPECT_FALSE(report);
  }
}

std::string TestName(const testing::TestParamInfo<BadInput>& info) {
  std::string name;
  for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, BadInputTest, testing::ValuesIn(Cases()), TestName);

struct LongLine {
  std::string file;
  std::string start;  // the line's first bytes, then the filler to 50 MB
  char filler;
  Lines lines;
};

std::ostream& operator<<(std::ostream& out, const LongLine& c) { return out << c.file; }

class LongLineTest : public testing::TestWithParam<LongLine> {};

TEST_P(LongLineTest, FiftyMegabytesWithoutLineEnd) {
  const LongLine& c = GetParam();
  FullBbsRun bbs;
  std::string bytes = c.start;
  bytes.resize(50u << 20, c.filler);
  bbs.t.files.AddFile("/bbs/" + c.file, bytes);
  bytes = std::string();
  ASSERT_EQ(bbs.Run(), 0);
  EXPECT_EQ(ConferenceLines(bbs.Report()), c.lines);
}

// Lines whose fields stand far along, beyond what a reader keeps of a line's start: the
// result is that of the same line without the long runs.
struct FarAlong {
  std::string file;
  std::vector<std::string> parts;  // joined with a run of 200,000 of the filler between each
  char filler;
};

std::ostream& operator<<(std::ostream& out, const FarAlong& c) { return out << c.file; }

class FarAlongTest : public testing::TestWithParam<FarAlong> {};

TEST_P(FarAlongTest, GivesTheResultOfTheShortLine) {
  const FarAlong& c = GetParam();
  std::string long_line;
  std::string short_line;
  for (size_t n = 0; n < c.parts.size(); ++n) {
    if (n > 0) {
      long_line += std::string(200000, c.filler);
      short_line += std::string(1, c.filler);
    }
    long_line += c.parts[n];
    short_line += c.parts[n];
  }
  FullBbsRun short_run;
  short_run.t.files.AddFile("/bbs/" + c.file, short_line + "\r\n");
  ASSERT_EQ(short_run.Run(), 0);
  FullBbsRun long_run;
  long_run.t.files.AddFile("/bbs/" + c.file, long_line + "\r\n");
  ASSERT_EQ(long_run.Run(), 0);
  EXPECT_EQ(long_run.Report(), short_run.Report());
  EXPECT_EQ(long_run.t.Row(16), short_run.t.Row(16));
  EXPECT_NE(long_run.Report(), FullBbsRun().Report()) << "the line changes the report";
}

std::string Header() {
  std::string header;
  for (int line = 1; line <= 11; ++line) header += "; " + std::to_string(line) + "\r\n";
  return header;
}

INSTANTIATE_TEST_SUITE_P(
    TextFiles, FarAlongTest,
    testing::Values(
        FarAlong{"HUB.CFG", {"CONF 0 = 0\r\nCONF", " 3 =", "3\r\nHUBNUM =", "00", "7.5"}, ' '},
        FarAlong{"HUB.DAT", {Header() + "12\r\n", "Other Hub Name", ""}, ' '},
        FarAlong{"TOMCAT.CFG", {"SHORTNAME =", "3,", "LONGWAYOFF"}, ' '},
        FarAlong{"TOMCAT.CFG", {"SHORT", "NAME = 3,OFF"}, 'x'},
        FarAlong{"ECHOGRID.CFG", {"", "TNET=HUB.CFG", "/D"}, ' '},
        FarAlong{"ECHOGRID.CFG", {"TNET=HUB.CFG", "/D", "|"}, ' '},
        FarAlong{"ECHOGRID.CFG", {"TNET=HUB.CFG /", "|"}, 'D'}),
    [](const testing::TestParamInfo<FarAlong>& info) {
      std::string name = info.param.file + "_" + std::to_string(info.index);
      name[name.find('.')] = '_';
      return name;
    });

// An entry of 8 MB that is nearly all separators: its display name is its last
// component, found in time linear in its length.
TEST(LongEntryTest, EightMegabytesOfFolders) {
  FullBbsRun bbs;
  std::string entry = "TNET=";
  while (entry.size() < (8u << 20)) entry += "A/";
  entry += "HUB.CFG";
  bbs.t.files.AddFile("/bbs/ECHOGRID.CFG", entry + "\r\n");
  entry = std::string();
  ASSERT_EQ(bbs.Run(), 0);
  EXPECT_NE(bbs.t.Row(16).find("     Skipping  file: HUB.CFG    "), std::string::npos);
  EXPECT_EQ(ConferenceLines(bbs.Report()), EntriesRead(0));
}

std::string DescriptionHeader() {
  std::string header;
  for (int line = 1; line <= 11; ++line) header += "; " + std::to_string(line) + "\r\n";
  return header;
}

INSTANTIATE_TEST_SUITE_P(
    TextFiles, LongLineTest,
    testing::Values(
        LongLine{"ECHOGRID.CFG", "TNET=HUB.CFG /D", ' ', EntriesRead(1)},
        LongLine{"TOMCAT.CFG", "SHORTNAME = 1,GENCHAT", 'X',
                 FullWith({{1, ConferenceLine(1, "General Chat", "GENCHATXXX", "", "QuillNet")},
                           {5, ConferenceLine(5, "Chess Club", "", "", "CHESS")}})},
        LongLine{"HUB.CFG", "CONF 0 = 0\r\nHUBNUM = 12", ' ', FullBbsLines()},
        LongLine{"HUB.DAT", DescriptionHeader() + "12\r\nLighthouse Net", '!', FullBbsLines()}),
    [](const testing::TestParamInfo<LongLine>& info) {
      std::string name = info.param.file;
      name[name.find('.')] = '_';
      return name;
    });

// The renderer's own sequences: cursor moves, colours, clearing to the end of the line.
std::string WithoutRendererSequences(const std::string& out) {
  return std::regex_replace(out, std::regex("\x1b\\[[0-9;]*[HmK]"), "");
}

bool HasControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) < 32 && c != '\n') || c == 127;
  });
}

// Names and descriptions with control bytes and escape sequences: the screen cells keep the
// bytes as stored and the terminal gets their code page 437 glyphs; the report shows each
// control byte as "?".
TEST(ControlBytesTest, ReachTheTerminalAsGlyphs) {
  const std::string name = "\x1b[2J\x1b[31mEVIL\a\b\x7f";
  const std::string description = "\x1b]0;title\aMain\r";
  FullBbsRun bbs;
  bbs.t.files.AddFile("/bbs/MAKEWILD.DAT", MakewildBytes(name, 7));
  bbs.t.files.AddFile("/bbs/CONFDESC.DAT", ConfdescBytes({description}).str() +
                                               FullBbsFiles().at("CONFDESC.DAT").bytes.substr(600));
  bbs.t.files.AddFile("/bbs/ECHOGRID.CFG",
                      FullBbsFiles().at("ECHOGRID.CFG").bytes + "WILDMAIL=\x1b[5m\aGONE.DAT\r\n");
  ASSERT_EQ(bbs.Run(), 0);
  const std::string skipped = "Skipping  file: \x1b[5M\aGONE.DAT";
  EXPECT_NE(bbs.t.Row(6).find(name), std::string::npos);
  EXPECT_NE(bbs.t.Row(16).find(skipped), std::string::npos);
  std::string report = bbs.Report();
  const std::string name_shown = "?[2J?[31mEVIL???";
  EXPECT_EQ(report.rfind(std::string((80 - name.size()) / 2, ' ') + name_shown + "\r\n", 0), 0u);
  EXPECT_EQ(ConferenceLines(report)[0],
            ConferenceLine(0, "?]0;title?Main?", "", "12", "Lighthouse Net"));

  const TextScreen& screen = bbs.t.console.screen.text;
  std::string dump = ScreenDump(screen);
  std::string drawn = RenderDifference(nullptr, screen, RenderOptions{});
  const std::string name_glyphs = "\u2190[2J\u2190[31mEVIL\u2022\u25d8\u2302";
  EXPECT_EQ(Cp437ToUtf8(name), name_glyphs);
  for (const std::string& out : {dump, drawn}) {
    EXPECT_NE(out.find(name_glyphs), std::string::npos);
    EXPECT_NE(out.find(Cp437ToUtf8(skipped)), std::string::npos);
  }
  EXPECT_FALSE(HasControlBytes(dump));
  EXPECT_FALSE(HasControlBytes(WithoutRendererSequences(drawn)));
}

// A listed file that is not a regular file is counted as there and refused when opened:
// a text file with the disk-error message of error 70, a file of records with ECode 261.
struct NotAFile {
  std::string file;
  EntryKind kind;
  std::string row22;
};

std::ostream& operator<<(std::ostream& out, const NotAFile& c) { return out << c.file; }

class NotAFileTest : public testing::TestWithParam<NotAFile> {};

const char kRefused[] = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";

TEST_P(NotAFileTest, IsRefusedWithoutALogEntry) {
  const NotAFile& c = GetParam();
  FullBbsRun bbs;
  bbs.t.files.Remove("/bbs/" + c.file);
  if (c.kind == EntryKind::kDirectory) {
    bbs.t.files.AddDirectory("/bbs/" + c.file);
  } else {
    bbs.t.files.AddOther("/bbs/" + c.file);
  }
  ASSERT_EQ(bbs.Run(), 1);
  EXPECT_NE(bbs.t.Row(16).find("Processing file: " + c.file), std::string::npos);
  EXPECT_NE(bbs.t.Row(22).find(c.row22), std::string::npos) << bbs.t.Row(22);
  EXPECT_FALSE(bbs.t.files.Contents("/bbs/ECHOGRID.ERR"));
  EXPECT_FALSE(bbs.t.files.Contents("/bbs/ECHOGRID.RPT"));
}

INSTANTIATE_TEST_SUITE_P(
    ListedEntries, NotAFileTest,
    testing::Values(NotAFile{"HUB.CFG", EntryKind::kOther, kRefused},
                    NotAFile{"HUB.CFG", EntryKind::kDirectory, kRefused},
                    NotAFile{"WMAIL.DAT", EntryKind::kOther, "ECode error: 261, Element:"},
                    NotAFile{"GOMAIL.CFG", EntryKind::kDirectory, "ECode error: 261, Element:"},
                    NotAFile{"PLINK.DAT", EntryKind::kOther, "ECode error: 261, Element:"}),
    [](const testing::TestParamInfo<NotAFile>& info) {
      std::string name = info.param.file;
      name[name.find('.')] = '_';
      return name + (info.param.kind == EntryKind::kDirectory ? "_directory" : "_other");
    });

}  // namespace
}  // namespace echogrid
