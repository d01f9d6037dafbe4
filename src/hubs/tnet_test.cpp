#include "hubs/tnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hubs/hub_entry.h"
#include "table/claims.h"
#include "table/conference_table.h"
#include "testing/claims_check.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

constexpr char kFiller[] = " ............ ";

HubEntry TnetEntry(const std::string& file_name, bool d_switch) {
  HubEntry entry;
  entry.kind = HubKind::kTnet;
  entry.file_name = file_name;
  entry.display_name = file_name;
  entry.d_switch = d_switch;
  return entry;
}

// The rows of conferences 0 to 20 after the entry "TNET=HUB.CFG /D" read the files, each
// with "*" when the conference is flagged.
std::vector<std::string> RowsAfterHubFiles(TestRun& t, const std::string& hubs,
                                           const std::string& descriptions) {
  t.files.AddFile("/bbs/HUB.CFG", hubs);
  t.files.AddFile("/bbs/HUB.DAT", descriptions);
  ReadTnetHubFile(t.console, t.run, t.table, TnetEntry("HUB.CFG", true));
  std::vector<std::string> seen;
  for (int c = 0; c <= 20; ++c) {
    seen.push_back(t.RowOf(c) + (t.table.CrossEchoFlags[c] == kTrue ? "*" : ""));
  }
  return seen;
}

class TnetTest : public TestRun, public ::testing::Test {
 protected:
  void AddTextFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    files.AddFile("/bbs/" + name, bytes);
  }

  // A description file: 11 header lines, then the given lines.
  void AddDescriptions(const std::string& name, const std::vector<std::string>& lines) {
    std::vector<std::string> all(11, "header");
    all[9] = "12";
    all[10] = "12";  // the last header line
    all.insert(all.end(), lines.begin(), lines.end());
    AddTextFile(name, all);
  }

  void Read(const std::string& name, bool d_switch) {
    ReadTnetHubFile(console, run, table, TnetEntry(name, d_switch));
    EXPECT_EQ(files.open_count(), 0);
  }

  std::string HubNumberOf(int conference) { return RowOf(conference).substr(50, 4); }
  std::string HubDescriptionOf(int conference) { return RowOf(conference).substr(57, 14); }
  bool Claimed(int conference) const { return table.HubAssignedFlags[conference] == kTrue; }
  bool CrossEcho(int conference) const { return table.CrossEchoFlags[conference] == kTrue; }

  static std::string Padded(const std::string& description) {
    return (description + std::string(76, ' ')).substr(0, 76);
  }

  static std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) names.push_back("CONFERENCE " + std::to_string(n));
    return names;
  }
};

// The description pass leaves the table's current row as fetching every claimed row would:
// the last claimed one's, also when no pair describes a claimed hub. The error path shows
// that row's element.
TEST_F(TnetTest, TheDescriptionPassEndsOnTheLastClaimedRow) {
  PrepareConferences(8, Names(9));
  AddTextFile("HUB1.CFG",
              {"CONF 6 = 6", "HUBNUM = 3", "CONF 2 = 2", "HUBNUM = 4", "CONF 6 = 6", "HUBNUM = 5"});
  AddDescriptions("HUB1.DAT", {"9", "Nobody's hub"});
  Read("HUB1.CFG", true);
  int16_t element = console.StoreElement;
  std::string row = table.CurrentRow;
  EXPECT_EQ(element, ElementOf(6));
  EXPECT_EQ(row, RowOf(6));
  EXPECT_EQ(HubNumberOf(6), "   3");
  EXPECT_TRUE(CrossEcho(6));
}

TEST_F(TnetTest, PairsConferenceLinesWithTheHubLineRightAfterThem) {
  PrepareConferences(8, Names(9));
  table.HubAssignedFlags[3] = kTrue;  // left from an earlier file
  AddTextFile("HUB1.CFG",
              {
                  "; TNET hub set-up", "[CONF 0] = 0", "HUBNUM = 12",
                  "CONF 1 =1",  // one character after "="
                  "HUBNUM = 11",       "CONF 2 = 2",
                  "HUBNUM =5",  // one character after "=": dropped
                  "CONF 3 = 3",
                  "CONF 4 = 4",  // the line before is dropped
                  "HUBNUM= 7",         "CONF 5 = 5",   "REMARK",      "HUBNUM = 55", "CONF 6 = 6",
                  "hubnum = 66",  // keys are matched in capitals
                  "CONF 7 = 7",
                  "HUBNUM 77",  // no "="
                  "conf 8 = 8",        "HUBNUM = 88",
              });
  Read("HUB1.CFG", false);
  EXPECT_EQ(HubNumberOf(0), "  12");
  EXPECT_EQ(HubNumberOf(4), "   7");
  for (int conference : {1, 2, 3, 5, 6, 7, 8}) {
    EXPECT_EQ(HubNumberOf(conference), "    ") << conference;
    EXPECT_FALSE(Claimed(conference)) << conference;
  }
  EXPECT_TRUE(Claimed(0));
  EXPECT_TRUE(Claimed(4));
  std::string expected = Padded("CONFERENCE 0");
  expected.replace(50, 4, "  12");
  EXPECT_EQ(RowOf(0), expected);
  EXPECT_EQ(table.AnyCrossEcho, kFalse);
}

TEST_F(TnetTest, AcceptsConferencesFromZeroToTheHighest) {
  PrepareConferences(3, Names(4));
  AddTextFile("HUB1.CFG", {
                              "CONF = 3", "HUBNUM = 30", "CONF = 4", "HUBNUM = 40", "CONF = -1",
                              "HUBNUM = 10", "CONF = 70000", "HUBNUM = 10",
                              "CONF = 9",                   // rejected: the next line is
                              "CONF = 1.5", "HUBNUM = 20",  // a conference line again
                          });
  Read("HUB1.CFG", false);
  EXPECT_EQ(HubNumberOf(3), "  30");
  EXPECT_EQ(HubNumberOf(2), "  20");
  EXPECT_EQ(HubNumberOf(0), "    ");
  EXPECT_EQ(HubNumberOf(1), "    ");
  EXPECT_FALSE(Claimed(4));
}

TEST_F(TnetTest, FormsTheHubNumberText) {
  PrepareConferences(6, Names(7));
  AddTextFile("HUB1.CFG", {
                              "CONF = 0",
                              "HUBNUM = 12345",
                              "CONF = 1",
                              "HUBNUM = -5",
                              "CONF = 2",
                              "HUBNUM = 1234",
                              "CONF = 3",
                              "HUBNUM = 99999999999",  // does not fit: dropped
                              "CONF = 4",
                              "HUBNUM = 0",
                              "CONF = 5",
                              "HUBNUM = 2.5E1",
                              "CONF = 6",
                              "HUBNUM = -1234",
                          });
  Read("HUB1.CFG", false);
  EXPECT_EQ(HubNumberOf(0), "2345");
  EXPECT_EQ(HubNumberOf(1), "  -5");
  EXPECT_EQ(HubNumberOf(2), "1234");
  EXPECT_EQ(HubNumberOf(3), "    ");
  EXPECT_FALSE(Claimed(3));
  EXPECT_EQ(HubNumberOf(4), "   0");
  EXPECT_EQ(HubNumberOf(5), "  25");
  EXPECT_EQ(HubNumberOf(6), "1234");
}

TEST_F(TnetTest, ASecondClaimFlagsACrossEchoAndKeepsTheFirstHub) {
  PrepareConferences(3, Names(4));
  AddTextFile("HUB1.CFG",
              {"CONF = 1", "HUBNUM = 10", "CONF = 1", "HUBNUM = 11", "CONF = 2", "HUBNUM = 10"});
  AddTextFile("HUB2.CFG", {"CONF = 2", "HUBNUM = 20", "CONF = 3", "HUBNUM = 20"});
  Read("HUB1.CFG", false);
  EXPECT_EQ(HubNumberOf(1), "  10");
  EXPECT_TRUE(CrossEcho(1));
  EXPECT_FALSE(CrossEcho(2));
  EXPECT_EQ(table.AnyCrossEcho, kTrue);
  Read("HUB2.CFG", true);
  EXPECT_EQ(HubNumberOf(2), "  10");
  EXPECT_TRUE(CrossEcho(2));
  EXPECT_EQ(HubDescriptionOf(2), std::string(14, ' '));
  EXPECT_EQ(HubNumberOf(3), "  20");
  EXPECT_EQ(HubDescriptionOf(3), kFiller);
  EXPECT_FALSE(Claimed(1));  // cleared for the second file
  EXPECT_TRUE(Claimed(2));
}

TEST_F(TnetTest, ARowThatBeginsWithABlankIsMarkedButNotChanged) {
  PrepareConferences(5, {"GENERAL", " LEADING BLANK", ""});
  AddTextFile("HUB1.CFG", {"CONF = 1", "HUBNUM = 10", "CONF = 1", "HUBNUM = 10", "CONF = 2",
                           "HUBNUM = 10", "CONF = 4", "HUBNUM = 10"});
  Read("HUB1.CFG", true);
  EXPECT_EQ(RowOf(1), Padded(" LEADING BLANK"));
  EXPECT_EQ(RowOf(2), std::string(76, ' '));
  EXPECT_EQ(RowOf(4), std::string(76, ' '));  // no row at all
  for (int conference : {1, 2, 4}) {
    EXPECT_TRUE(Claimed(conference)) << conference;
    EXPECT_FALSE(CrossEcho(conference)) << conference;
  }
  EXPECT_EQ(table.AnyCrossEcho, kFalse);
}

TEST_F(TnetTest, WithoutRowsNothingIsWritten) {
  StartRun(console, run, table);
  run.MaxConference = 3;
  AddTextFile("HUB1.CFG", {"CONF = 1", "HUBNUM = 10"});
  Read("HUB1.CFG", true);
  EXPECT_TRUE(Claimed(1));
  EXPECT_EQ(RowOf(1), "");
}

TEST_F(TnetTest, TheSwitchWritesTheFillerAndTheDescriptions) {
  PrepareConferences(6, Names(7));
  AddTextFile("HUB1.CFG",
              {"CONF = 0", "HUBNUM = 12", "CONF = 1", "HUBNUM = 7", "CONF = 2", "HUBNUM = 12345",
               "CONF = 3", "HUBNUM = 99", "CONF = 4", "HUBNUM = 8", "CONF = 5", "HUBNUM = 9"});
  AddDescriptions("HUB1.DAT", {
                                  "012",
                                  "NOT FOR HUB TWELVE",
                                  "",
                                  "  12  ",
                                  "   Twelve is a hub with a long name",
                                  "remark",
                                  "7",
                                  "Seven",
                                  "12345",
                                  "Five digits",
                                  "99",
                                  "",     // no description: the pair is dropped
                                  "  8",  // and this line is examined afresh
                                  "Eight",
                                  "9",
                              });
  Read("HUB1.CFG", true);
  EXPECT_EQ(HubDescriptionOf(0), "Twelve is a hu");
  EXPECT_EQ(HubDescriptionOf(1), "Seven         ");
  EXPECT_EQ(HubDescriptionOf(2), "Five digits   ");
  EXPECT_EQ(HubDescriptionOf(3), kFiller);
  EXPECT_EQ(HubDescriptionOf(4), "Eight         ");
  EXPECT_EQ(HubDescriptionOf(5), kFiller);
  EXPECT_EQ(RowOf(0).size(), 76u);
  EXPECT_EQ(table.AnyCrossEcho, kFalse);
}

TEST_F(TnetTest, EachDescriptionGoesToOneRowAndRepeatsFlagTheRowsDescribed) {
  PrepareConferences(4, Names(5));
  AddTextFile("HUB1.CFG",
              {"CONF = 0", "HUBNUM = 12", "CONF = 2", "HUBNUM = 12", "CONF = 3", "HUBNUM = 12"});
  AddDescriptions("HUB1.DAT", {"12", "First", "12", "Second"});
  Read("HUB1.CFG", true);
  EXPECT_EQ(HubDescriptionOf(0), "First         ");
  EXPECT_EQ(HubDescriptionOf(2), "Second        ");
  EXPECT_EQ(HubDescriptionOf(3), kFiller);
  EXPECT_TRUE(CrossEcho(0));
  EXPECT_FALSE(CrossEcho(2));
  EXPECT_FALSE(CrossEcho(3));
}

TEST_F(TnetTest, OnlyTheConferencesOfThisFileTakeItsDescriptions) {
  PrepareConferences(2, Names(3));
  AddTextFile("HUB1.CFG", {"CONF = 0", "HUBNUM = 12"});
  AddTextFile("HUB2.CFG", {"CONF = 1", "HUBNUM = 12"});
  AddDescriptions("HUB2.DAT", {"12", "Twelve"});
  Read("HUB1.CFG", true);
  Read("HUB2.CFG", true);
  EXPECT_EQ(HubDescriptionOf(0), kFiller);
  EXPECT_EQ(HubDescriptionOf(1), "Twelve        ");
}

TEST_F(TnetTest, WithoutTheSwitchTheDescriptionColumnsStayAlone) {
  PrepareConferences(1, Names(2));
  AddTextFile("HUB1.CFG", {"CONF = 0", "HUBNUM = 12"});
  AddDescriptions("HUB1.DAT", {"12", "Twelve"});
  Read("HUB1.CFG", false);
  EXPECT_EQ(HubNumberOf(0), "  12");
  EXPECT_EQ(HubDescriptionOf(0), std::string(14, ' '));
}

TEST_F(TnetTest, TheFillerStaysWhenNoDescriptionFileIsRead) {
  struct Case {
    std::string hub_file;
    std::string description_file;
  };
  const Case cases[] = {
      {"HUB1.TXT", "HUB1.DAT"},  // no ".CFG" in the name
      {"HUB1.CFG", "HUB2.DAT"},  // the description file is missing
      {".CFG", ".DAT"},          // ".CFG" at the very start
  };
  for (const Case& c : cases) {
    TestRun fresh;
    fresh.PrepareConferences(1, {"GENERAL"});
    std::string hub = "CONF = 0\r\nHUBNUM = 12\r\n";
    fresh.files.AddFile("/bbs/" + c.hub_file, hub);
    fresh.files.AddFile("/bbs/" + c.description_file,
                        std::string(11 * 2, '\n') + "12\r\nTwelve\r\n");
    ReadTnetHubFile(fresh.console, fresh.run, fresh.table, TnetEntry(c.hub_file, true));
    EXPECT_EQ(fresh.RowOf(0).substr(57, 14), kFiller) << c.hub_file << " " << c.description_file;
    EXPECT_EQ(fresh.files.open_count(), 0);
  }
}

TEST_F(TnetTest, ADescriptionFileThatEndsInItsHeaderIsHarmless) {
  PrepareConferences(1, Names(2));
  AddTextFile("HUB1.CFG", {"CONF = 0", "HUBNUM = 12"});
  AddTextFile("HUB1.DAT", {"12", "Twelve", "12", "Twelve"});
  Read("HUB1.CFG", true);
  EXPECT_EQ(HubDescriptionOf(0), kFiller);
}

TEST_F(TnetTest, TheDescriptionFileIsNamedFromTheFirstCfg) {
  PrepareConferences(1, Names(2));
  files.AddFile("/bbs/T.CFG/HUB.CFG", "CONF = 0\r\nHUBNUM = 12\r\n");
  files.AddFile("/bbs/T.DAT/HUB.CFG", std::string(11, '\n') + "12\r\nRight file\r\n");
  files.AddFile("/bbs/T.CFG/HUB.DAT", std::string(11, '\n') + "12\r\nWrong file\r\n");
  Read("T.CFG\\HUB.CFG", true);
  EXPECT_EQ(HubDescriptionOf(0), "Right file    ");
}

// An independent model of the reader on a table of plain strings: pass 1 over the pairs of
// the hub file, and for the descriptions the plain scan of every claimed conference, in
// ascending order, for every pair of the description file. It also names the row that the
// reader leaves as the table's current one: the row a reader that fetched every row it
// looks at would have fetched last. Such a reader fetches the row of every claim; in the
// description pass the last claimed row first, then for each pair of a hub the hub's rows
// from the first that the hub's earlier pairs left undescribed on, up to the one it
// describes, or to the last; and with claims recorded, also the rows before those.
class TnetModel {
 public:
  TnetModel(int max_conference, std::vector<std::string> rows, std::vector<int16_t> cross_echo,
            std::vector<int16_t> claimed)
      : max_(max_conference),
        rows_(std::move(rows)),
        cross_echo_(std::move(cross_echo)),
        claimed_(std::move(claimed)) {}

  void Read(const std::vector<std::pair<int, int32_t>>& pairs, bool d_switch,
            const std::vector<std::string>* description_lines, bool claims_on) {
    claims_on_ = claims_on;
    last_fetched_.reset();
    for (int c = 0; c <= 999; ++c) claimed_[c] = kFalse;
    for (const auto& [conference, hub] : pairs) {
      if (conference > max_) continue;
      last_fetched_ = conference;
      claimed_[conference] = kTrue;
      std::string& row = rows_[conference];
      if (!TakesHubData(row)) continue;
      if (row.substr(50, 4) != "    ") {
        Flag(conference);
        Claim(conference, "hub number", std::to_string(hub), "cross-echo");
        continue;
      }
      Claim(conference, "hub number", std::to_string(hub), "wrote");
      row.replace(50, 4, LastFour(std::to_string(hub)));
      if (d_switch) row.replace(57, 14, kFiller);
    }
    if (d_switch && description_lines != nullptr) Describe(*description_lines);
  }

  const std::string& row(int conference) const { return rows_[conference]; }
  int16_t cross_echo(int conference) const { return cross_echo_[conference]; }
  int16_t claimed(int conference) const { return claimed_[conference]; }
  int16_t any() const { return any_; }
  int descriptions_written() const { return descriptions_written_; }
  // Of the last Read; empty when it fetched no row.
  std::optional<int> last_fetched() const { return last_fetched_; }
  int flagged_by_descriptions() const { return flagged_by_descriptions_; }

  // The claims since the last call as the rows of a claims table, "conference|column|hub|
  // role|claims" in the order of their first claim.
  std::vector<std::string> TakeClaimRows() {
    std::vector<std::string> rows;
    std::vector<int> counts;
    for (const std::string& claim : claims_) {
      auto found = std::find(rows.begin(), rows.end(), claim);
      if (found == rows.end()) {
        rows.push_back(claim);
        counts.push_back(1);
      } else {
        ++counts[static_cast<size_t>(found - rows.begin())];
      }
    }
    for (size_t n = 0; n < rows.size(); ++n) rows[n] += "|" + std::to_string(counts[n]);
    claims_.clear();
    return rows;
  }

 private:
  static bool TakesHubData(const std::string& row) { return row[0] != ' '; }
  static std::string LastFour(const std::string& text) {
    std::string padded = "    " + text;
    return padded.substr(padded.size() - 4);
  }
  static std::string WithoutLeadingBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }
  void Flag(int conference) {
    cross_echo_[conference] = kTrue;
    any_ = kTrue;
  }
  void Claim(int conference, const std::string& column, const std::string& hub,
             const std::string& role) {
    claims_.push_back(std::to_string(conference) + "|" + column + "|" + hub + "|" + role);
  }

  void Describe(const std::vector<std::string>& lines) {
    for (int c = max_; c >= 0; --c) {
      if (claimed_[c] != kTrue) continue;
      last_fetched_ = c;
      break;
    }
    looked_through_.clear();
    size_t next = 11;
    while (next < lines.size()) {
      std::string hub = WithoutLeadingBlanks(lines[next++]);
      if (hub.empty() || hub[0] < '0' || hub[0] > '9') continue;
      if (next == lines.size()) break;
      std::string description = WithoutLeadingBlanks(lines[next++]);
      if (description.empty()) continue;
      hub.erase(hub.find_last_not_of(' ') + 1);
      Scan(LastFour(hub), description);
    }
  }

  void Scan(const std::string& key, const std::string& description) {
    std::optional<int> last_of_hub;
    for (int c = 0; c <= max_; ++c) {
      std::string& row = rows_[c];
      if (claimed_[c] != kTrue || !TakesHubData(row) || row.substr(50, 4) != key) continue;
      last_of_hub = c;
      if (row[57] != ' ') {
        if (cross_echo_[c] != kTrue) ++flagged_by_descriptions_;
        Flag(c);
        Claim(c, "hub description", description, "cross-echo");
      } else if (row.substr(57, 2) == " .") {
        Claim(c, "hub description", description, "wrote");
        row.replace(57, 14, (description + std::string(14, ' ')).substr(0, 14));
        ++descriptions_written_;
        last_fetched_ = c;
        return;
      }
    }
    if (last_of_hub && (claims_on_ || !looked_through_.contains(key))) last_fetched_ = *last_of_hub;
    looked_through_.insert(key);
  }

  int max_;
  std::vector<std::string> rows_;
  std::vector<int16_t> cross_echo_;
  std::vector<int16_t> claimed_;
  int16_t any_ = kFalse;
  int descriptions_written_ = 0;
  int flagged_by_descriptions_ = 0;
  std::vector<std::string> claims_;
  bool claims_on_ = false;
  std::optional<int> last_fetched_;
  std::set<std::string> looked_through_;  // hubs of which a pair looked at every row
};

// The rows of the claims table that the entry at position made, as the model gives them.
std::vector<std::string> ClaimRowsOfEntry(const ClaimsRecord& claims, int position) {
  std::vector<std::string> rows;
  std::optional<std::vector<std::vector<std::string>>> records = [&] {
    ClaimsCsv csv(claims);
    std::string table;
    for (std::string_view part; !(part = NextClaimsCsvPart(csv)).empty();) table += part;
    return ParseCsv(table);
  }();
  if (!records) return {"<not CSV>"};
  for (const std::vector<std::string>& record : *records) {
    if (record[3] != std::to_string(position)) continue;
    rows.push_back(record[0] + "|" + record[6] + "|" + record[7] + "|" + record[8] + "|" +
                   record[9]);
  }
  return rows;
}

// One random case: a table with rows of every kind and earlier claims, then a few TNET files
// with many pairs over few hubs, so that hubs repeat in both files.
class RandomTnetCase {
 public:
  explicit RandomTnetCase(uint32_t seed) : random_(seed) {}

  int Below(int bound) { return static_cast<int>(random_() % static_cast<uint32_t>(bound)); }
  template <typename T>
  const T& Pick(const std::vector<T>& choices) {
    return choices[static_cast<size_t>(Below(static_cast<int>(choices.size())))];
  }

  // A row as an earlier reader may have left it, or no row at all (76 blanks).
  std::string Row(int conference, bool stored) {
    std::string row(76, ' ');
    if (!stored) return row;
    std::string description = Pick<std::string>({"GENERAL ", " LEADING BLANK", "", "CHAT "});
    if (!description.empty()) description += std::to_string(conference);
    row.replace(0, description.size(), description);
    if (Below(3) == 0) row.replace(50, 4, Pick<std::string>({"  12", "2345", "   7", "  -5"}));
    std::string tag = Pick<std::string>({"", kFiller, "OLD HUB NAME  ", "TAG", " tag", "."});
    row.replace(57, tag.size(), tag);
    return row;
  }

  int32_t Hub() { return Pick<int32_t>({1, 2, 3, 7, 12, 2345, 12345, -5, 40}); }

  std::string HubLine() {
    std::string number = Below(8) == 0 ? "012" : std::to_string(Hub());
    std::string line = std::string(static_cast<size_t>(Below(3)), ' ') + number +
                       std::string(static_cast<size_t>(Below(3)), ' ');
    return Below(12) == 0 ? "remark " + line : line;
  }

  std::string DescriptionLine() {
    return Pick<std::string>(
        {"Alpha", "  Beta after blanks", "Gamma is a long hub name", "x", "", "  "});
  }

 private:
  std::mt19937 random_;
};

// The rows, the flags, the table's current row and every claim, the claims of the description
// pass counted at each pair as the plain scan makes them; half the cases record no claims.
TEST(TnetDescriptionsTest, MatchThePlainScanOnRandomFiles) {
  int descriptions_written = 0;
  int flagged_by_descriptions = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    RandomTnetCase random(seed);
    TestRun t;
    int max_conference = 1 + random.Below(40);
    int stored = 1 + random.Below(max_conference + 1);
    std::vector<std::string> rows;
    for (int c = 0; c <= max_conference; ++c) rows.push_back(random.Row(c, c < stored));
    t.PrepareConferences(max_conference,
                         std::vector<std::string>(rows.begin(), rows.begin() + stored));
    for (int c = 0; c <= 1000; ++c) {
      if (random.Below(20) == 0) t.table.CrossEchoFlags[c] = kTrue;
      if (random.Below(2) == 0) t.table.HubAssignedFlags[c] = kTrue;
    }
    TnetModel model(max_conference, rows, t.table.CrossEchoFlags, t.table.HubAssignedFlags);
    bool claims_on = seed % 2 == 1;
    std::optional<ClaimsRecord> claims;
    if (claims_on) t.run.claims = &claims.emplace("claims.csv");

    int file_count = 1 + random.Below(3);
    for (int file = 1; file <= file_count; ++file) {
      std::string name = "HUB" + std::to_string(file);
      std::vector<std::pair<int, int32_t>> pairs;
      std::string hub_file;
      for (int n = random.Below(3 * max_conference); n > 0; --n) {
        pairs.emplace_back(random.Below(max_conference + 3), random.Hub());
        hub_file += "CONF " + std::to_string(pairs.back().first) + " = " +
                    std::to_string(pairs.back().first) +
                    "\r\nHUBNUM = " + std::to_string(pairs.back().second) + "\r\n";
      }
      t.files.AddFile("/bbs/" + name + ".CFG", hub_file);
      std::vector<std::string> lines(11, "header");
      for (int n = random.Below(2 * max_conference); n > 0; --n) {
        lines.push_back(random.HubLine());
        if (random.Below(8) != 0) lines.push_back(random.DescriptionLine());
      }
      bool described = random.Below(6) != 0;
      if (described) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        t.files.AddFile("/bbs/" + name + ".DAT", text);
      }
      bool d_switch = random.Below(4) != 0;

      HubEntry entry = TnetEntry(name + ".CFG", d_switch);
      if (claims_on) BeginEntryClaims(*claims, file, "TNET", entry.file_name);
      int16_t element_before = t.console.StoreElement;
      ReadTnetHubFile(t.console, t.run, t.table, entry);
      int16_t element = t.console.StoreElement;
      std::string current_row = t.table.CurrentRow;
      model.Read(pairs, d_switch, described ? &lines : nullptr, claims_on);
      std::vector<std::string> claim_rows = model.TakeClaimRows();
      if (claims_on) {
        ASSERT_EQ(ClaimRowsOfEntry(*claims, file), claim_rows) << "file " << file;
      }
      std::optional<int> fetched = model.last_fetched();
      ASSERT_EQ(element, fetched ? ElementOf(*fetched) : element_before) << "file " << file;
      if (fetched) {
        ASSERT_EQ(current_row, model.row(*fetched)) << "file " << file;
      }

      for (int c = 0; c <= max_conference; ++c) {
        ASSERT_EQ(t.RowOf(c), model.row(c)) << "file " << file << ", conference " << c;
      }
      for (int c = 0; c <= 1000; ++c) {
        ASSERT_EQ(t.table.CrossEchoFlags[c], model.cross_echo(c)) << "file " << file << ", " << c;
        ASSERT_EQ(t.table.HubAssignedFlags[c], model.claimed(c)) << "file " << file << ", " << c;
      }
      ASSERT_EQ(t.table.AnyCrossEcho, model.any()) << "file " << file;
    }
    descriptions_written += model.descriptions_written();
    flagged_by_descriptions += model.flagged_by_descriptions();
  }
  // The cases reach both outcomes of the scan many times.
  EXPECT_GT(descriptions_written, 200);
  EXPECT_GT(flagged_by_descriptions, 40);
}

// Lines are read where they lie in the file's buffer, and in pieces where one runs across
// the end of what was read: a long first line moves every later line across that end in
// turn, and each reading gives the rows and flags of the file read with no such line.
TEST(TnetPiecesTest, ALineAcrossTheEndOfARead) {
  auto read = [](size_t long_line) {
    TestRun t;
    t.PrepareConferences(20, std::vector<std::string>(21, "CONFERENCE"));
    std::string hubs = long_line ? "; " + std::string(long_line, 'x') + "\r\n" : "";
    std::string descriptions = std::string(long_line ? long_line : 6, 'h') + "\r\n";
    for (int line = 1; line < 11; ++line) descriptions += "header\r\n";
    for (int c = 0; c <= 20; ++c) {
      hubs += "CONF " + std::to_string(c) + " = " + std::to_string(c) + "\r\n";
      hubs += "HUBNUM = " + std::to_string(c % 7 * 111) + "\r\n";
    }
    for (int hub = 0; hub < 7; ++hub) {
      descriptions += "  " + std::to_string(hub * 111) + "  \r\n   Hub number " +
                      std::to_string(hub) + "   \r\n";
    }
    return RowsAfterHubFiles(t, hubs, descriptions);
  };
  std::vector<std::string> whole = read(0);
  EXPECT_EQ(whole[8].substr(50, 4), " 111");
  EXPECT_EQ(whole[1].substr(57, 14), "Hub number 1  ");
  for (size_t shift = 0; shift < 40; ++shift) {
    SCOPED_TRACE(shift);
    EXPECT_EQ(read(64 * 1024 - 200 + shift * 7), whole);
  }
}

// The reader gives the same rows and flags when every line of both files comes in pieces:
// each line is moved behind blanks that change none of its facts (the keys stand anywhere,
// the number follows the first "=", a description line loses its leading blanks), so that
// its keys, its numbers, its line end and the byte 26 fall at ever other places of the
// pieces of 64 KiB.
TEST(TnetPiecesTest, EveryLineInPiecesGivesWhatItGivesWhole) {
  const std::vector<std::string> hub_lines = {
      "CONF 1 = 1",   "HUBNUM = 12",        "CONF 2 =X5",          "HUBNUM =X5",
      "CONF 3 = 3",   "HUBNUM =1",          "CONF 4 = 4",          "",
      "CONF 5 = 5",   "CONF 6 = 6\r",       "HUBNUM = 7",          "CONF 7 = 99999999999",
      "HUBNUM = 8",   "CONF 8 = 8",         "HUBNUM = 2147483648", "; CONF 9 and HUBNUM = 9",
      "CONF 10 = 10", "xHUBNUMx = 1234567", "CONF 11 = 11.5",      "  HUBNUM   =   -5 ",
      "CONF 13 = 13", "HUBNUM = 13\x1A",    "CONF 14 = 14",        "HUBNUM = 14",
  };
  const std::vector<std::string> description_lines = {
      "",
      "12",
      "Twelve",
      "  ",
      "   4567  ",
      "",
      "Seven, eventually",
      "-5",
      "Minus five",
      "  13  ",
      "  Thirteen  ",
      "1234567",
      "Number 1234567",
  };
  auto read = [&](size_t blanks) {
    auto file = [&](const std::vector<std::string>& lines, size_t header) {
      std::string bytes;
      for (size_t n = 0; n < header; ++n) bytes += "header\r\n";
      for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = std::string(blanks ? blanks + n * 37 : 0, ' ') + lines[n];
        bytes += line + (n % 3 == 2 ? "\n" : "\r\n");
      }
      return bytes;
    };
    TestRun t;
    t.PrepareConferences(20, std::vector<std::string>(21, "CONFERENCE"));
    return RowsAfterHubFiles(t, file(hub_lines, 0), file(description_lines, 11));
  };
  std::vector<std::string> whole = read(0);
  EXPECT_EQ(whole[1].substr(50, 4), "  12");
  EXPECT_EQ(whole[1].substr(57, 14), "Twelve        ");
  EXPECT_EQ(whole[0].substr(50, 4), "   0");  // conference and hub "=X5" are 0
  EXPECT_EQ(whole[3].substr(50, 4), "    ");  // one character after the "="
  EXPECT_EQ(whole[10].substr(50, 4), "4567");
  EXPECT_EQ(whole[12].substr(50, 4), "  -5");    // conference 11.5 is 12
  EXPECT_EQ(whole[12].substr(57, 14), kFiller);  // "-5" is no hub line of the descriptions
  EXPECT_EQ(whole[13].substr(50, 4), "  13");
  EXPECT_EQ(whole[14].substr(50, 4), "    ");  // after the byte 26
  for (size_t blanks : {65530, 65534, 65535, 65536, 70000, 131072}) {
    SCOPED_TRACE(blanks);
    EXPECT_EQ(read(blanks), whole);
  }
}

}  // namespace
}  // namespace echogrid
