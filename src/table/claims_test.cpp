/*
 * Checks how claims on conferences become the rows of a CSV table and the counts of entries per
 * conference. A test opens an entry with BeginEntryClaims, and the claims after it belong to that
 * entry until the next one begins. Results are read from claims.rows, from EntryCounts, or through
 * Table and Rows, which send the record through the CSV writer and back through a parser. An
 * expected row is eleven fields joined by "|". The last two are the claims merged into the row and
 * the distinct entries that claim its conference, so a later entry also changes the rows of
 * earlier ones.
 */
#include "table/claims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cp437.h"
#include "testing/claims_check.h"

namespace echogrid {
namespace {

// In the table these columns read "hub number" and "hub description", and the roles "wrote" and
// "cross-echo". The third text, "replaced", is passed by no test here: a written claim turns into
// it when its value is overwritten.
constexpr ClaimColumn kNumber = ClaimColumn::kHubNumber;
constexpr ClaimColumn kDescription = ClaimColumn::kHubDescription;
constexpr ClaimRole kWrote = ClaimRole::kWrote;
constexpr ClaimRole kCrossEcho = ClaimRole::kCrossEcho;

// A whole row: the description in columns 1-25, the short name in 34-43.
std::string Row(const std::string& description, const std::string& short_name = "") {
  // Each replace below swaps as many blanks as the text is long, so the row keeps its 76
  // characters. "CHESS" as a short name takes offsets 33 to 37.
  std::string row(76, ' ');
  row.replace(0, description.size(), description);
  row.replace(33, short_name.size(), short_name);
  return row;
}

std::string Table(const ClaimsRecord& claims) {
  ClaimsCsv csv(claims);
  std::string table;
  // An empty part marks the end. A part is just a view, so its bytes are copied into the table
  // before the next one is asked for.
  for (std::string_view part; !(part = NextClaimsCsvPart(csv)).empty();) table += part;
  return table;
}

// The table's rows without the header, each as its fields joined by "|".
std::vector<std::string> Rows(const ClaimsRecord& claims) {
  std::vector<std::string> rows;
  std::optional<std::vector<std::vector<std::string>>> records = ParseCsv(Table(claims));
  // A table that does not parse gives one impossible row, so the comparison in the test fails and
  // shows why.
  if (!records) return {"<not CSV>"};
  for (size_t at = 1; at < records->size(); ++at) {
    std::string joined;
    // No separator is added while nothing is joined yet, which works because the first field, the
    // conference number, is not empty. A later empty field keeps its place, as in "2|Chat||1".
    for (const std::string& field : (*records)[at]) joined += (joined.empty() ? "" : "|") + field;
    rows.push_back(joined);
  }
  return rows;
}

class ClaimsTest : public testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so the record starts without claims.
  ClaimsRecord claims{"claims.csv"};
};

TEST_F(ClaimsTest, ClaimsThatAgreeInEveryColumnMakeOneRowInTheOrderOfTheirFirstClaim) {
  BeginEntryClaims(claims, 1, "TNET", "HUB1.CFG");
  claims.Claim(5, Row("Chess", "CHESS"), kNumber, "12", kWrote);
  claims.Claim(2, Row("Chat"), kNumber, "12", kWrote);
  claims.Claim(5, Row("Chess", "CHESS"), kNumber, "7", kCrossEcho);
  // Equal to the claim before it in entry, conference, column, value and role, so it raises that
  // row's count to 2 instead of adding a row.
  claims.Claim(5, Row("Chess", "CHESS"), kNumber, "7", kCrossEcho);
  claims.Claim(5, Row("Chess", "CHESS"), kNumber, "8", kCrossEcho);
  // Claims of different entries do not merge: hub 7 gets a second row under entry 3. Conference 5
  // now has two entries, so its rows of entry 1 end in 2 as well, while conference 2 stays at 1.
  BeginEntryClaims(claims, 3, "WILDMAIL", "WMAIL.DAT");
  claims.Claim(5, Row("Chess", "CHESS"), kDescription, "ChessNet", kWrote);
  claims.Claim(5, Row("Chess", "CHESS"), kNumber, "7", kCrossEcho);
  EXPECT_EQ(Rows(claims),
            (std::vector<std::string>{
                "5|Chess|CHESS|1|TNET|HUB1.CFG|hub number|12|wrote|1|2",
                "2|Chat||1|TNET|HUB1.CFG|hub number|12|wrote|1|1",
                "5|Chess|CHESS|1|TNET|HUB1.CFG|hub number|7|cross-echo|2|2",
                "5|Chess|CHESS|1|TNET|HUB1.CFG|hub number|8|cross-echo|1|2",
                "5|Chess|CHESS|3|WILDMAIL|WMAIL.DAT|hub description|ChessNet|wrote|1|2",
                "5|Chess|CHESS|3|WILDMAIL|WMAIL.DAT|hub number|7|cross-echo|1|2"}));
}

TEST_F(ClaimsTest, ManyClaimsOfOneEntryStayAsFewRowsAsTheyHaveKinds) {
  BeginEntryClaims(claims, 1, "POSTLINK", "PLINK.DAT");
  // The 200,000 claims fall into four kinds per conference: TAG0 written, then TAG1, TAG2 and TAG0
  // as cross-echoes. Rounds 0 to 3 each bring one new kind, so a row's index is 1000 * round +
  // conference.
  for (int round = 0; round < 200; ++round) {
    for (int conference = 0; conference < 1000; ++conference) {
      claims.Claim(conference, Row("Conference"), kDescription, "TAG" + std::to_string(round % 3),
                   round == 0 ? kWrote : kCrossEcho);
    }
  }
  // TAG0 wrote in round 0 and came back as a cross-echo in rounds 3, 6, ... 198.
  ASSERT_EQ(claims.rows.size(), 4000u);
  EXPECT_EQ(claims.rows[0].claims, 1u);
  EXPECT_EQ(claims.rows[1000].claims, 67u);  // conference 0, TAG1, rounds 1, 4, ... 199
  EXPECT_EQ(claims.rows[2000].claims, 66u);  // TAG2
  std::vector<std::string> rows = Rows(claims);
  EXPECT_EQ(rows[1000], "0|Conference||1|POSTLINK|PLINK.DAT|hub description|TAG1|cross-echo|67|1");
  // Conference 999 in the kind that began in round 3. The four counts of a conference, 1 + 67 + 66
  // + 66, add up to the 200 rounds.
  EXPECT_EQ(rows[3999],
            "999|Conference||1|POSTLINK|PLINK.DAT|hub description|TAG0|cross-echo|66|1");
}

TEST_F(ClaimsTest, AValueOverwrittenLaterMakesItsClaimAReplacedOne) {
  BeginEntryClaims(claims, 1, "WILDMAIL", "WMAIL.DAT");
  claims.Claim(4, Row("Fishing"), kDescription, "Anglers", kWrote);
  claims.Claim(6, Row("Books"), kDescription, "BookNet", kWrote);
  BeginEntryClaims(claims, 2, "TNET", "HUB.CFG");
  claims.Claim(4, Row("Fishing"), kNumber, "12", kWrote);
  // Replaced takes a conference and a column but no entry: it reaches back to the claim of entry 1
  // while entry 2 is open. The number claim on the same conference stays "wrote".
  claims.Replaced(4, kDescription);  // the filler over "Anglers"
  claims.Replaced(4, kDescription);  // nothing of a claim stands there now
  claims.Claim(4, Row("Fishing"), kDescription, "Lighthouse Net", kWrote);
  EXPECT_EQ(Rows(claims),
            (std::vector<std::string>{
                "4|Fishing||1|WILDMAIL|WMAIL.DAT|hub description|Anglers|replaced|1|2",
                "6|Books||1|WILDMAIL|WMAIL.DAT|hub description|BookNet|wrote|1|1",
                "4|Fishing||2|TNET|HUB.CFG|hub number|12|wrote|1|2",
                "4|Fishing||2|TNET|HUB.CFG|hub description|Lighthouse Net|wrote|1|2"}));
}

TEST_F(ClaimsTest, ASecondWriteIntoAColumnThatStayedFreeReplacesTheFirst) {
  // A name that begins with two blanks leaves columns 58-59 free for the next record.
  BeginEntryClaims(claims, 1, "WILDMAIL", "WMAIL.DAT");
  claims.Claim(3, Row("Ham Radio"), kDescription, "  QSL", kWrote);
  // A write over a standing claim in the same column turns that claim into "replaced" without a
  // call of Replaced. The two equal claims therefore differ in role until the next write.
  claims.Claim(3, Row("Ham Radio"), kDescription, "  QSL", kWrote);
  claims.Claim(3, Row("Ham Radio"), kDescription, "  DX", kWrote);
  claims.Claim(3, Row("Ham Radio"), kDescription, "  QSL", kWrote);
  // Replaces the third "  QSL", which joins the row of the first two and makes its count 3. "  DX"
  // was replaced once, one line earlier.
  claims.Claim(3, Row("Ham Radio"), kDescription, "RADIO", kWrote);
  EXPECT_EQ(Rows(claims),
            (std::vector<std::string>{
                "3|Ham Radio||1|WILDMAIL|WMAIL.DAT|hub description|  QSL|replaced|3|1",
                "3|Ham Radio||1|WILDMAIL|WMAIL.DAT|hub description|  DX|replaced|1|1",
                "3|Ham Radio||1|WILDMAIL|WMAIL.DAT|hub description|RADIO|wrote|1|1"}));
}

// Each entry counts once for a conference, whatever columns and roles its claims have and
// however its rows were merged; two entries of one file are two.
TEST_F(ClaimsTest, EntryCountsCountTheDistinctEntriesThatClaimEachConference) {
  BeginEntryClaims(claims, 1, "TNET", "HUB.CFG");
  claims.Claim(3, Row("Ham Radio"), kNumber, "12", kWrote);
  claims.Claim(3, Row("Ham Radio"), kNumber, "12", kCrossEcho);
  claims.Claim(3, Row("Ham Radio"), kDescription, "Lighthouse Net", kWrote);
  claims.Claim(999, Row("Last"), kNumber, "7", kWrote);
  BeginEntryClaims(claims, 2, "WILDMAIL", "WMAIL.DAT");
  claims.Claim(4, Row("Fishing"), kDescription, "  QSL", kWrote);
  claims.Claim(4, Row("Fishing"), kDescription, "  DX", kWrote);  // merges the first away
  claims.Claim(4, Row("Fishing"), kDescription, "  QSL", kWrote);
  // Entry 2 now has no standing claim on conference 4, yet it still counts there, so with entry 3
  // the count is 2.
  claims.Replaced(4, kDescription);
  // The same kind and file as entry 1 under another number, so conference 3 comes to 2.
  BeginEntryClaims(claims, 3, "TNET", "HUB.CFG");
  claims.Claim(3, Row("Ham Radio"), kNumber, "12", kCrossEcho);
  claims.Claim(4, Row("Fishing"), kNumber, "12", kWrote);
  // Entry numbers may have gaps: 4 is left out here.
  BeginEntryClaims(claims, 5, "GOMAIL", "GOMAIL.CFG");
  claims.Claim(999, Row("Last"), kDescription, "CHESS", kWrote);
  std::vector<int> counts = EntryCounts(claims);
  ASSERT_EQ(counts.size(), 1000u);
  std::vector<int> expected(1000, 0);
  expected[3] = 2;
  expected[4] = 2;
  expected[999] = 2;
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(Rows(claims).back(), "999|Last||5|GOMAIL|GOMAIL.CFG|hub description|CHESS|wrote|1|2");
}

// An entry counts once for a conference however many of its claims land there, and a
// claim whose value was replaced counts as well.
TEST_F(ClaimsTest, EntryCountsCountTheEntriesThatClaimEachConference) {
  BeginEntryClaims(claims, 1, "WILDMAIL", "WMAIL.DAT");
  claims.Claim(4, Row("Fishing"), kDescription, "Anglers", kWrote);
  claims.Claim(6, Row("Books"), kDescription, "  BookNet", kWrote);
  claims.Claim(6, Row("Books"), kDescription, "  BookNet", kWrote);
  claims.Claim(6, Row("Books"), kDescription, "Books", kWrote);
  BeginEntryClaims(claims, 3, "TNET", "HUB.CFG");
  claims.Claim(4, Row("Fishing"), kNumber, "12", kWrote);
  claims.Replaced(4, kDescription);
  claims.Claim(999, Row("Last"), kNumber, "12", kWrote);
  claims.Claim(4, Row("Fishing"), kNumber, "7", kCrossEcho);
  BeginEntryClaims(claims, 4, "TNET", "HUB2.CFG");
  claims.Claim(4, Row("Fishing"), kNumber, "40", kCrossEcho);
  // An entry that makes no claim adds to no count.
  BeginEntryClaims(claims, 5, "GOMAIL", "GOMAIL.CFG");
  std::vector<int> counts = EntryCounts(claims);
  ASSERT_EQ(counts.size(), 1000u);
  std::vector<int> expected(1000, 0);
  // Entries 1, 3 and 4. The replaced claim of entry 1 and the lone cross-echo of entry 4 count
  // like any other.
  expected[4] = 3;
  expected[6] = 1;
  expected[999] = 1;
  EXPECT_EQ(counts, expected);
}

TEST_F(ClaimsTest, FieldsWithCommasQuotesAndHighBytesAreQuotedCsvInUtf8) {
  BeginEntryClaims(claims, 1, "GOMAIL", "GO,MAIL.CFG");
  // 0x82 is e acute, 0x9B the cent sign; 0x01 and 0x0D are control bytes, "?" as in the
  // report.
  claims.Claim(7, Row("Caf\x82, \"Bar\"", "C\x9B"), kDescription, "A\x01\x0D\"", kWrote);
  std::string table = Table(claims);
  // The raw text is compared first because parsing would hide the quoting. A comma or a quote puts
  // the field in quotes and inner quotes are doubled; a high byte alone does not, so the short
  // name stands bare.
  EXPECT_EQ(table,
            "conference,description,short_name,entry,kind,file,column,hub,role,claims,entries\r\n"
            "7,\"Caf\xC3\xA9, \"\"Bar\"\"\",C\xC2\xA2,1,GOMAIL,\"GO,MAIL.CFG\",hub description,"
            "\"A??\"\"\",wrote,1,1\r\n");
  EXPECT_EQ(Rows(claims),
            (std::vector<std::string>{"7|Caf\xC3\xA9, \"Bar\"|C\xC2\xA2|1|GOMAIL|"
                                      "GO,MAIL.CFG|hub description|A??\"|wrote|1|1"}));
}

// The description, the short name and the hub show a control byte as the report does, "?",
// and the tab and the bytes from 128 as their glyphs; the entry's file name, which the
// report does not show, keeps the glyph of every byte.
TEST_F(ClaimsTest, ControlBytesOfTheFieldsThatTheReportShowsAreQuestionMarks) {
  for (int code = 0; code < 256; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;
    SCOPED_TRACE(code);
    char byte = static_cast<char>(code);
    bool control = (code < 0x20 && code != '\t') || code == 0x7F;
    // A string of one character keeps byte 0, which would end a C string.
    std::string shown = control ? "?" : Cp437ToUtf8(std::string(1, byte));
    // A fresh record for each byte, so that the table has exactly one row.
    claims = ClaimsRecord("claims.csv");
    BeginEntryClaims(claims, 1, "POSTLINK", std::string("P") + byte + ".DAT");
    claims.Claim(3, Row(std::string("Ham") + byte + "Radio", std::string("HAM") + byte),
                 kDescription, std::string("RADIO") + byte + "NET", kWrote);
    EXPECT_EQ(Rows(claims),
              (std::vector<std::string>{"3|Ham" + shown + "Radio|HAM" + shown + "|1|POSTLINK|P" +
                                        Cp437ToUtf8(std::string(1, byte)) +
                                        ".DAT|hub description|RADIO" + shown + "NET|wrote|1|1"}));
  }
}

TEST_F(ClaimsTest, ATableLargerThanOnePartComesInPartsAndARowLongerThanAPartWhole) {
  BeginEntryClaims(claims, 1, "TNET", "HUB.CFG");
  for (int conference = 0; conference < 1000; ++conference) {
    claims.Claim(conference, Row("Conference"), kDescription,
                 std::string(conference == 500 ? 300000 : 400, 'x'), kWrote);
  }
  ClaimsCsv csv(claims);
  std::string table;
  int parts = 0;
  // The step counts a part after it was appended, so the empty one that ends the loop is left out.
  // The hub values alone take 999 * 400 + 300,000 = 699,600 bytes.
  for (std::string_view part; !(part = NextClaimsCsvPart(csv)).empty(); ++parts) table += part;
  EXPECT_GE(parts, 3);
  std::optional<std::vector<std::vector<std::string>>> records = ParseCsv(table);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1001u);
  // Record 0 is the header, so conference 500 is record 501; field 7 is the hub.
  EXPECT_EQ((*records)[501][7].size(), 300000u);
  EXPECT_EQ((*records)[1000][0], "999");
}

}  // namespace
}  // namespace echogrid
