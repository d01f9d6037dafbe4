// The grid page: its texts escaped, its time exact, its style and script allowed by their
// hashes alone; on whole runs its rows are the report's lines, its cells the claims table's
// claims and its figures counts of them, and asking for it changes nothing else that the
// run shows or writes.
#include "run/grid_page.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/terminal_output.h"
#include "run/command_line.h"
#include "run/grid_page_assets.h"
#include "run/grid_page_text.h"
#include "run/run_sequence.h"
#include "testing/bbs_files.h"
#include "testing/claims_check.h"
#include "testing/full_bbs.h"
#include "testing/large_bbs.h"
#include "testing/sample_bbs.h"
#include "testing/sha256.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using Files = std::map<std::string, std::string>;

// Starts from an empty string, so the result is exactly what one call of AppendPageText adds.
std::string PageText(std::string_view bytes) {
  std::string out;
  AppendPageText(out, bytes);
  return out;
}

// The bytes are a std::string and not a char pointer, so that a case can hold a zero byte; the
// shown text is UTF-8.
struct TextCase {
  std::string bytes;
  std::string shown;
};

TEST(GridPageTextTest, DataBytesAreShownAsTextAndNeverAsMarkup) {
  // The cases cover the five escaped characters, a reference that is already in the data and must
  // be escaped again, control bytes shown as "?", and bytes of code page 437 turned into UTF-8.
  // The string with the zero byte is built with its length, 3, as a plain literal would end at
  // that byte.
  const TextCase cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"&amp;", "&amp;amp;"},
      {"Sysop's", "Sysop&#39;s"},
      {std::string("a\0b", 3) + "\x01\x1b[2J\r\n\x7f", "a?b??[2J???"},
      {"Caf\x82 \xAB\xFF", "Caf\xC3\xA9 \xC2\xBD\xC2\xA0"},  // é ½ and a no-break space
      {"\tTAB", "\xE2\x86\x92TAB"},                          // the tab as →
      {"General Chat", "General Chat"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(PageText(c.bytes), c.shown) << c.bytes;
  // AppendHtmlEscaped takes text that is UTF-8 already: the three bytes of the arrow must come
  // through as they are, where AppendPageText would read them as three characters of code page
  // 437.
  std::string program_text;
  AppendHtmlEscaped(program_text, "no file \"A&B\" \xE2\x86\x92 <x>");
  EXPECT_EQ(program_text, "no file &quot;A&amp;B&quot; \xE2\x86\x92 &lt;x&gt;");
}

struct TimeCase {
  std::optional<std::string> source_date_epoch;
  std::string iso;
};

TEST(GridPageTextTest, TheRunsTimeIsSourceDateEpochInUtcElseTheClocksWithItsOffset) {
  // The numbers sit on the calendar's edges: the leap day of 2000, a year divisible by 400; the
  // last second of February in 2100, which has no leap day; and the last second of the year 9999.
  // One second more still has twelve digits, so only the comparison with the year 10000 refuses
  // it.
  const TimeCase cases[] = {
      {"1798239443", "2026-12-25T22:57:23+00:00"},
      {"0", "1970-01-01T00:00:00+00:00"},
      {"951782400", "2000-02-29T00:00:00+00:00"},
      {"4107542399", "2100-02-28T23:59:59+00:00"},
      {"253402300799", "9999-12-31T23:59:59+00:00"},
      {"253402300800", "2026-12-22T09:05:07-05:30"},  // beyond 9999: the clock's
      {"12a", "2026-12-22T09:05:07-05:30"},
      {"-1", "2026-12-22T09:05:07-05:30"},
      {"", "2026-12-22T09:05:07-05:30"},
      {std::nullopt, "2026-12-22T09:05:07-05:30"},
  };
  for (const TimeCase& c : cases) {
    TestRun t;
    // An offset other than zero tells the two sources apart: -330 minutes is -05:30, while a time
    // from SOURCE_DATE_EPOCH has +00:00.
    t.clock.utc_offset_minutes = -330;
    if (c.source_date_epoch) t.host.environment = {"SOURCE_DATE_EPOCH=" + *c.source_date_epoch};
    EXPECT_EQ(IsoTime(RunTime(t.host)), c.iso) << c.source_date_epoch.value_or("(unset)");
  }
  // Months, days, hours, minutes and seconds below ten keep their leading zero, and 120 minutes
  // become +02:00.
  EXPECT_EQ(ShownTime(ZonedDateTime{LocalDateTime{2026, 7, 4, 5, 6, 7}, 120}),
            "2026-07-04 05:06:07 +02:00");
}

TEST(GridPageTextTest, Sha256AndBase64OfKnownTexts) {
  // The digest is encoded as its 32 raw bytes, not as hexadecimal digits, which is the form that a
  // Content-Security-Policy needs. The policy test below builds its hashes with these two
  // functions, so they are held to known answers first, from no input at all to a million bytes.
  EXPECT_EQ(Base64(Sha256("")), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(Base64(Sha256("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(Base64(Sha256(std::string(1000000, 'a'))),
            "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA=");
  // Two bytes leave one "=" of padding and one byte leaves two.
  EXPECT_EQ(Base64("ab"), "YWI=");
  EXPECT_EQ(Base64("a"), "YQ==");
}

// The text between the first `open` and the `close` after it; "<none>" without them.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  // The closing text is searched for only after the opening one, so an earlier match of it does no
  // harm. Neither marker is part of the result: "<b>x</b>" between "<b>" and "</b>" gives "x".
  size_t start = text.find(open);
  if (start == std::string::npos) return "<none>";
  start += open.size();
  size_t end = text.find(close, start);
  return end == std::string::npos ? "<none>" : text.substr(start, end - start);
}

// The page's policy allows the style and the script that the page holds and nothing else;
// the hashes are recomputed here from the texts in the page.
TEST(GridPageTest, ContentSecurityPolicyNamesTheHashesOfThePagesStyleAndScript) {
  GridPageRecord page("page.html");
  std::string html = GridPageHtml(page, nullptr, "TEST BBS");
  std::string style = Between(html, "<style>", "</style>");
  std::string script = Between(html, "<script>", "</script>");
  // The texts must match to the byte, line breaks at either end included, as a browser hashes
  // exactly what stands between the tags.
  EXPECT_EQ(style, kGridPageCss);
  EXPECT_EQ(script, kGridPageJs);
  // Two empty texts would pass the comparisons above, so emptiness is refused on its own.
  EXPECT_FALSE(style.empty());
  EXPECT_FALSE(script.empty());
  // The policy puts its own keywords in single quotes, so the next double quote is the end of the
  // attribute.
  std::string policy = Between(html, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  EXPECT_EQ(policy, "default-src 'none'; style-src 'sha256-" + Base64(Sha256(style)) +
                        "'; script-src 'sha256-" + Base64(Sha256(script)) +
                        "'; img-src 'none'; base-uri 'none'; form-action 'none'");
}

// What a headless run shows and leaves behind.
struct Outcome {
  // Stays -1 until Go has the status of the run.
  int status = -1;
  std::string report, screen, log, table, page;
  std::vector<std::string> diagnostics;
};

// Runs the BBS in /bbs with the arguments; the fake file system can be set up further
// before the run.
class PageRun : public TestRun {
 public:
  PageRun(const Files& bbs, const std::vector<std::string>& arguments)
      : command_(ParseCommandLine(arguments)) {
    // A run that is not interactive puts its final screen out as text, which Go keeps in the
    // outcome.
    display.info.interactive = false;
    // A fixed time makes the pages of two runs equal to the byte, which the tests that compare
    // whole pages rely on. It is 2026-12-25 22:57:23 UTC.
    host.environment = {"SOURCE_DATE_EPOCH=1798239443"};
    for (const auto& [name, bytes] : bbs) files.AddFile("/bbs/" + name, bytes);
  }

  // Prepares both records, runs the program and only then reads what it left in the fake file
  // system and the display. The two records are owned here and lent to RunProgram as plain
  // pointers, so they live until the outcome is complete.
  Outcome Go() {
    std::unique_ptr<ClaimsRecord> claims = PrepareRun(console, command_);
    std::unique_ptr<GridPageRecord> page = PreparePage(command_);
    Outcome outcome;
    outcome.status = RunProgram(console, claims.get(), page.get());
    outcome.report = files.Contents("/bbs/ECHOGRID.RPT").value_or("<none>");
    outcome.screen = display.final_screen ? ScreenDump(*display.final_screen) : "<none>";
    outcome.log = files.Contents("/bbs/ECHOGRID.ERR").value_or("<none>");
    outcome.diagnostics = display.diagnostics;
    outcome.table = Output(command_.claims, command_.claims_file);
    outcome.page = Output(command_.html, command_.html_file);
    return outcome;
  }

 private:
  // For "-" this is everything that went to standard output, so comparing it with a page written
  // to a file also shows that nothing else was printed there. A relative name is looked up as the
  // run itself would, from /bbs.
  std::string Output(bool given, const std::string& file) {
    if (!given) return "<not asked>";
    if (file == "-") return display.output;
    return files.Contents(file).value_or("<none>");
  }

  CommandLine command_;
};

// For runs that need only their files; a test that sets up failures, or looks at the file system
// afterwards, keeps a PageRun of its own.
Outcome RunBbs(const Files& bbs, const std::vector<std::string>& arguments) {
  return PageRun(bbs, arguments).Go();
}

std::string Unescaped(std::string text) {
  // The ampersand comes last, as otherwise one escaping too many would be undone: "&amp;lt;" must
  // become "&lt;" and not go on to "<".
  const std::pair<std::string, std::string> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    // The search goes on behind the character just put in, so that an ampersand made here does not
    // join the text after it: "&amp;amp;" ends as "&amp;".
    for (size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + character.size())) {
      text.replace(at, reference.size(), character);
    }
  }
  return text;
}

// Only spaces are cut, and a text of nothing but spaces gives an empty one.
std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// A row of the grid as the page holds it: its figures, its first columns (as text) and
// its cells, each value as "mark|column|text".
struct GridRow {
  // The conference comes from the row's id, and the entries are the number that the page itself
  // states in data-entries; neither is counted from the cells.
  int conference = 0;
  int entries = 0;
  std::string classes;
  std::string mark, number, star, description, short_name;
  // A cell without claims is kept with an empty vector, so the map's size is the number of entry
  // cells in the row.
  std::map<int, std::vector<std::string>> cells;  // by the header's entry at its position;
                                                  // -1 for a cell beyond the header's
};

// The pieces of `text` between the separators.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  // There is one piece more than there are separators, so an empty text gives one empty piece, and
  // a text that ends in the separator has an empty last piece. Callers allow for both.
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos;) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A value as "mark|column|text": the mark is the cell's class, or else its own <b>'s; a
// value marked both ways or neither has the mark "?".
std::string CellValue(const std::string& value, const std::string& cell_class,
                      const std::string& column) {
  // The page's one-letter classes in words: "● 240" in a hub number cell of class s gives
  // "shown|number|● 240".
  static const std::map<std::string, std::string> marks = {
      {"s", "shown"}, {"e", "echo"}, {"r", "replaced"}};
  // The pattern must cover the whole value and lets no "<" inside, so a second element within the
  // value is not taken for its text.
  static const std::regex own("<b class=(\\w)>([^<]*)</b>");
  std::smatch found;
  std::string mark = cell_class, text = value;
  if (std::regex_match(value, found, own)) {
    // A <b> inside a cell that has a class of its own marks the value twice, which the page must
    // not do; "?" makes the comparison with the claims fail.
    mark = cell_class.empty() ? std::string(found[1]) : "?";
    text = found[2];
  } else if (cell_class.empty() || value.find('<') != std::string::npos) {
    mark = "?";
  }
  return (marks.count(mark) != 0 ? marks.at(mark) : "?") + "|" + column + "|" + Unescaped(text);
}

// A cell's values: the hub numbers before its <hr>, then the descriptions, a <br> between
// two.
std::vector<std::string> CellValues(const std::string& cell) {
  static const std::regex start("^<td(?: class=(\\w))?>");
  std::smatch found;
  // A text that does not start as a cell is given back whole under the mark "?", so that it shows
  // up in the failed comparison instead of vanishing.
  if (!std::regex_search(cell, found, start)) return {"?|?|" + cell};
  // Without a class the group did not take part in the match and gives an empty string, which
  // CellValue reads as a cell whose values carry their own marks.
  std::string cell_class = found[1];
  std::string inside = found.suffix();
  if (inside.empty()) return {};
  std::vector<std::string> groups = Split(inside, "<hr>");
  // Without an <hr> the cell holds descriptions alone. The empty group put in front keeps group 0
  // the hub numbers, so "<td class=r>○ CHAT" gives "replaced|description|○ CHAT".
  if (groups.size() == 1) groups.insert(groups.begin(), "");
  std::vector<std::string> values;
  for (size_t group = 0; group < groups.size(); ++group) {
    // Split would make one empty value of an empty group, such as the one after the <hr> of a cell
    // that holds only hub numbers.
    if (groups[group].empty()) continue;
    for (const std::string& value : Split(groups[group], "<br>")) {
      values.push_back(CellValue(value, cell_class, group == 0 ? "number" : "description"));
    }
  }
  return values;
}

// The entries of the grid's header, in its order.
std::vector<int> HeaderEntries(const std::string& grid) {
  std::string header = Between(grid, "<thead>", "</thead>");
  // The entry's number is read from the attribute and not from the button's text. The order
  // matters: GridRows pairs the cells with these numbers by position.
  static const std::regex entry("<th class=\"entry\" data-entry=\"(\\d+)\">");
  std::vector<int> entries;
  for (std::sregex_iterator at(header.begin(), header.end(), entry), end; at != end; ++at) {
    entries.push_back(std::stoi((*at)[1]));
  }
  return entries;
}

std::vector<GridRow> GridRows(const std::string& page) {
  std::string grid = Between(page, "<table id=\"grid\">", "</table>");
  std::vector<int> entries = HeaderEntries(grid);
  std::string body = Between(grid, "<tbody>\n", "</tbody>");
  // The back-reference holds data-conf to the number in the row's id. The class attribute may be
  // quoted or bare, in two groups of which at most one is filled. The page leaves out </td>, so a
  // text runs up to the next "<"; this works only because a "<" in the data is escaped.
  static const std::regex head(
      "^<tr id=c(\\d+) data-conf=\\1 data-entries=(\\d+)(?: class=(?:\"([^\"]*)\"|(\\w+)))?>"
      "<td class=mark>([^<]*)<td class=num>([^<]*)<td class=star>([^<]*)<td "
      "class=desc>([^<]*)<td class=short>([^<]*)");
  std::vector<GridRow> rows;
  for (const std::string& row : Split(body, "</tr>\n")) {
    std::smatch found;
    // The piece after the last </tr> is skipped here. A malformed row is skipped too, and then
    // shows as a missing row in the tests that compare the rows with the report or the claims.
    if (!std::regex_search(row, found, head)) continue;
    GridRow grid{std::stoi(found[1]),
                 std::stoi(found[2]),
                 std::string(found[3]) + std::string(found[4]),
                 found[5],
                 found[6],
                 found[7],
                 Unescaped(found[8]),
                 Unescaped(found[9]),
                 {}};
    // What is left starts at the first entry's cell. The piece before the first "<td" is none of
    // the cells, hence the loop from 1, and Split has removed the "<td" that CellValues expects,
    // so it is put back.
    std::vector<std::string> cells = Split(found.suffix(), "<td");
    for (size_t at = 1; at < cells.size(); ++at) {
      // Cell 1 belongs to the first entry of the header, at index 0; with a header of 1, 4, 5 the
      // second cell is that of entry 4.
      int entry = at <= entries.size() ? entries[at - 1] : -1;
      grid.cells[entry] = CellValues("<td" + cells[at]);
    }
    rows.push_back(grid);
  }
  return rows;
}

// The conferences that a list of the page names, in its order.
std::vector<int> ListOf(const std::string& page, const std::string& id) {
  std::string list = Between(page, "<section id=\"list-" + id + "\">", "</section>");
  // A link counts only if the number it shows is the row that it leads to.
  static const std::regex link("<a href=\"#c(\\d+)\">\\1</a>");
  std::vector<int> conferences;
  for (std::sregex_iterator at(list.begin(), list.end(), link), end; at != end; ++at) {
    conferences.push_back(std::stoi((*at)[1]));
  }
  return conferences;
}

int CountOf(const std::string& page, const std::string& id) {
  // The pattern is anchored at the start of the cut text, so it reads this count and not a later
  // one; a link of another form gives -1, which equals no size.
  static const std::regex count("^<a id=\"count-\\w+\" href=\"#list-\\w+\"[^>]*>(\\d+)</a>");
  std::string from = page.substr(page.find("<a id=\"count-" + id + "\""));
  std::smatch found;
  return std::regex_search(from, found, count) ? std::stoi(found[1]) : -1;
}

TEST(GridPageRunTest, TheGridsRowsAreTheReportsConferenceLines) {
  Outcome outcome = RunBbs(SampleBbsFiles(), {"--html", "page.html"});
  ASSERT_EQ(outcome.status, 0);
  std::vector<std::string> lines = ConferenceLines(outcome.report);
  std::vector<GridRow> rows = GridRows(outcome.page);
  ASSERT_EQ(rows.size(), lines.size());
  // The fixed number keeps the test from passing on two lists that are both too short.
  ASSERT_EQ(rows.size(), 60u);
  for (size_t at = 0; at < rows.size(); ++at) {
    // The report's lines can be shorter than the columns read below, and substr throws when it
    // starts beyond the end. Counted from 0, the number is in columns 0 to 2, the asterisk in 4,
    // the description in 5 to 29 and the short name in 38 to 47.
    const std::string line = lines[at] + std::string(80, ' ');
    SCOPED_TRACE(lines[at]);
    EXPECT_EQ(rows[at].number, Trimmed(line.substr(0, 3)));
    EXPECT_EQ(rows[at].conference, std::stoi(line.substr(0, 3)));
    EXPECT_EQ(rows[at].star, line[4] == '*' ? "*" : "");
    EXPECT_EQ(rows[at].description, Trimmed(line.substr(5, 25)));
    EXPECT_EQ(rows[at].short_name, Trimmed(line.substr(38, 10)));
  }
}

using Csv = std::vector<std::vector<std::string>>;

// What each conference's cell of each entry holds by the claims table: hub numbers, then
// the dots that the report shows in the cell of the entry whose hub number it shows, then
// descriptions, in the table's order.
std::map<std::pair<int, int>, std::vector<std::string>> CellsOfTheClaims(
    const Csv& table, const std::vector<std::string>& report_lines) {
  const std::map<std::string, std::string> marks = {
      {"wrote", "shown|"}, {"cross-echo", "echo|"}, {"replaced", "replaced|"}};
  const std::map<std::string, std::string> symbols = {
      {"wrote", "\u25CF "}, {"cross-echo", "\u2715 "}, {"replaced", "\u25CB "}};
  // The conferences whose report line has the twelve dots, with a space on either side, in columns
  // 62 to 75. The padding again serves the short lines.
  std::set<int> dotted;
  for (const std::string& line : report_lines) {
    if ((line + std::string(80, ' ')).substr(62, 14) == " ............ ") {
      dotted.insert(std::stoi(line.substr(0, 3)));
    }
  }
  std::map<std::pair<int, int>, std::vector<std::string>> cells;
  // Going through the table once per column puts a cell's hub numbers before its descriptions,
  // whatever order the claims have in the table. CellValues reads the page in that same order.
  for (const char* column : {"hub number", "hub description"}) {
    // Row 0 is the table's header. Of the others, field 0 is the conference, 3 the entry, 6 the
    // column, 7 the text and 8 what became of the claim.
    for (size_t at = 1; at < table.size(); ++at) {
      const std::vector<std::string>& row = table[at];
      if (row[6] != column) continue;
      std::pair<int, int> cell{std::stoi(row[0]), std::stoi(row[3])};
      bool number = row[6] == "hub number";
      // An outcome other than the three known ones makes at() throw, so it cannot slip through as
      // an unmarked value.
      cells[cell].push_back(marks.at(row[8]) + (number ? "number|" : "description|") +
                            symbols.at(row[8]) + row[7]);
      // The dots are no claim of the table but come with the hub number that the report shows. A
      // shown 240 on such a conference gives "shown|number|● 240" and then "shown|description|●
      // ............", ahead of descriptions, which the second pass adds.
      if (number && row[8] == "wrote" && dotted.count(cell.first) != 0) {
        cells[cell].push_back("shown|description|\u25CF ............");
      }
    }
  }
  return cells;
}

// Returns the run's outcome, for a further look at the page.
Outcome ExpectCellsAreTheClaims(const Files& bbs) {
  Outcome outcome = RunBbs(bbs, {"--html", "page.html", "--claims", "claims.csv"});
  EXPECT_EQ(outcome.status, 0);
  std::optional<Csv> table = ParseCsv(outcome.table);
  // The ASSERT macros return without a value and so cannot be used in a function that returns an
  // outcome; the failure is added by hand instead.
  if (!table) {
    ADD_FAILURE() << "the claims table is no CSV";
    return outcome;
  }
  auto expected = CellsOfTheClaims(*table, ConferenceLines(outcome.report));
  std::map<std::pair<int, int>, std::vector<std::string>> found;
  for (const GridRow& row : GridRows(outcome.page)) {
    for (const auto& [entry, values] : row.cells) {
      // The claims have no key for a cell without claims, so empty cells of the page are left out
      // as well. A value in a cell beyond the header stays, under entry -1, and fails the
      // comparison.
      if (!values.empty()) found[{row.conference, entry}] = values;
    }
  }
  EXPECT_EQ(found, expected);
  return outcome;
}

TEST(GridPageRunTest, EachCellHoldsTheClaimsOfItsEntryOnItsConference) {
  ExpectCellsAreTheClaims(SampleBbsFiles());
  Files full;
  for (const auto& [name, file] : FullBbsFiles()) full[name] = file.bytes;
  // A GOMAIL tag that the dots of a later TNET entry replace.
  full["ECHOGRID.CFG"] = "GOMAIL=GOMAIL.CFG\r\nTNET=HUB.CFG /D\r\nWILDMAIL=WMAIL.DAT\r\n";
  full["HUB.CFG"] = "CONF 2 = 2\r\nHUBNUM = 40\r\nCONF 0 = 0\r\nHUBNUM = 12\r\n";
  ExpectCellsAreTheClaims(full);
  // This run does not ask for the claims table: the page must show the replaced claim all the
  // same. Its only value is replaced, so the class stands on the cell itself.
  Outcome outcome = RunBbs(full, {"--html", "page.html"});
  EXPECT_NE(outcome.page.find("<td class=r>\u25CB CHAT<"), std::string::npos);
}

TEST(GridPageRunTest, TheSummaryCountsTheConferencesByTheirEntries) {
  Outcome outcome = RunBbs(SampleBbsFiles(), {"--html", "page.html", "--claims", "claims.csv"});
  ASSERT_EQ(outcome.status, 0);
  std::optional<Csv> table = ParseCsv(outcome.table);
  ASSERT_TRUE(table);
  // A set, as one entry can make several claims on a conference and still counts once.
  std::map<int, std::set<std::string>> entries_of;
  for (size_t at = 1; at < table->size(); ++at) {
    entries_of[std::stoi((*table)[at][0])].insert((*table)[at][3]);
  }
  std::map<std::string, std::vector<int>> expected;
  for (const std::string& line : ConferenceLines(outcome.report)) {
    int conference = std::stoi(line.substr(0, 3));
    // For a conference without claims the lookup makes an empty set, which puts it under "none".
    size_t entries = entries_of[conference].size();
    expected["listed"].push_back(conference);
    // The sets overlap: a conference with two entries is listed, fed and multi at once, and the
    // asterisk depends on the report's line alone.
    if (entries >= 1) expected["fed"].push_back(conference);
    if (entries >= 2) expected["multi"].push_back(conference);
    if (line[4] == '*') expected["star"].push_back(conference);
    if (entries == 0) expected["none"].push_back(conference);
  }
  for (const char* set : {"listed", "fed", "multi", "star", "none"}) {
    SCOPED_TRACE(set);
    EXPECT_EQ(ListOf(outcome.page, set), expected[set]);
    EXPECT_EQ(CountOf(outcome.page, set), static_cast<int>(expected[set].size()));
  }
  // A list written out by hand, as the sets above are all derived from the same run as the page.
  EXPECT_EQ(expected["multi"], (std::vector<int>{2, 3, 13, 19}));
  // Conference 19 is fed by HUB2.CFG's hub number and WMAIL.DAT's description: no
  // asterisk, as they fill different columns, but two entries.
  for (const GridRow& row : GridRows(outcome.page)) {
    if (row.conference != 19) continue;
    EXPECT_EQ(row.classes, "multi");
    EXPECT_EQ(row.entries, 2);
    EXPECT_EQ(row.mark, "\u25C6");
    EXPECT_EQ(row.cells.at(2), std::vector<std::string>{"shown|number|\u25CF 240"});
    EXPECT_EQ(row.cells.at(3), std::vector<std::string>{"shown|description|\u25CF DOS Net"});
  }
  EXPECT_NE(outcome.page.find("<th class=\"entry\" data-entry=\"2\"><button type=\"button\" "
                              "aria-pressed=\"false\">2 TNET HUB2.CFG</button></th>"),
            std::string::npos);
  EXPECT_NE(outcome.page.find(">3 WILDMAIL WMAIL.DAT</button>"), std::string::npos);
}

TEST(GridPageRunTest, TheHeadNamesTheBbsTheRunsTimeAndTheVersion) {
  // Also covers the option written with "=" in one argument; the other tests give the file as an
  // argument of its own.
  Outcome outcome = RunBbs(SampleBbsFiles(), {"--html=page.html"});
  ASSERT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.page.find("<title>ECHOGRID: THE HARBOR LIGHTS BBS</title>"), std::string::npos);
  EXPECT_NE(outcome.page.find("<h1 id=\"bbs\">THE HARBOR LIGHTS BBS</h1>\n<p>Run of <time "
                              "id=\"run-time\" datetime=\"2026-12-25T22:57:23+00:00\">2026-12-25 "
                              "22:57:23 +00:00</time>, ECHOGRID <span id=\"version\">1.20</span>"),
            std::string::npos)
      << outcome.page.substr(0, 2000);
  // The character set is named first in the head, since a browser looks for it only near the start
  // of a page and the title may already hold characters beyond ASCII.
  EXPECT_TRUE(
      outcome.page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                               "<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(outcome.page.ends_with("</script>\n</body>\n</html>\n"));
}

// The entries table: every entry of the control file, each with the lines said on it
// (skipped, or a note on its "/D"), also when --quiet leaves a note out of standard error.
TEST(GridPageRunTest, TheEntriesTableSaysHowEachEntryWent) {
  Files bbs;
  for (const auto& [name, file] : FullBbsFiles()) bbs[name] = file.bytes;
  bbs["ECHOGRID.CFG"] =
      "; entries\r\nTNET=HUB.C?G /D\r\nGOMAIL=\r\nTNET=MISSING.CFG\r\nWILDMAIL=wmail.dat\r\n"
      "TNET=HUB.CFG  see /DOCS\r\n";
  Outcome loud = RunBbs(bbs, {"--html", "page.html"});
  Outcome outcome = RunBbs(bbs, {"--html", "page.html", "--quiet"});
  ASSERT_EQ(outcome.status, 0);
  // What --quiet leaves out of standard error must still be on the page, so the two pages are
  // equal.
  EXPECT_EQ(outcome.page, loud.page);
  std::string body = Between(outcome.page, "<table id=\"entry-table\">", "</table>");
  body = Between(body, "<tbody>\n", "</tbody>");
  ASSERT_EQ(loud.diagnostics.size(), 3u);
  ASSERT_EQ(outcome.diagnostics.size(), 2u);  // the note is left out
  std::vector<std::string> said;
  for (const std::string& line : loud.diagnostics) {
    std::string text;
    // The page shows the same message without the program's name in front, and escaped, as the
    // message quotes the control file.
    AppendHtmlEscaped(text, line.substr(std::string("echogrid: ").size()));
    said.push_back("<span class=\"warning\">" + text + "</span>");
  }
  EXPECT_NE(said[0].find("line 3: skipped the entry &quot;GOMAIL=&quot;: it names no file"),
            std::string::npos);
  EXPECT_NE(said[1].find("line 4: skipped the entry &quot;TNET=MISSING.CFG&quot;: no file"),
            std::string::npos);
  EXPECT_NE(said[2].find("line 6: &quot;TNET=HUB.CFG  see /DOCS&quot; reads the hubs"),
            std::string::npos);
  // Skipped entries keep their row and their number, so the numbers here are the ones that the
  // grid's header uses.
  EXPECT_EQ(body,
            "<tr id=\"e1\" data-entry=\"1\" data-state=\"processed\"><td>2</td><td>TNET</td>"
            "<td>HUB.C?G</td><td>HUB.CFG</td><td>processed</td><td></td><td>1</td></tr>\n"
            "<tr id=\"e2\" data-entry=\"2\" data-state=\"skipped\"><td>3</td><td>GOMAIL</td>"
            "<td></td><td></td><td>skipped</td><td>" +
                said[0] +
                "</td><td>0</td></tr>\n"
                "<tr id=\"e3\" data-entry=\"3\" data-state=\"skipped\"><td>4</td><td>TNET</td>"
                "<td>MISSING.CFG</td><td></td><td>skipped</td><td>" +
                said[1] +
                "</td><td>0</td></tr>\n"
                "<tr id=\"e4\" data-entry=\"4\" data-state=\"processed\"><td>5</td>"
                "<td>WILDMAIL</td><td>WMAIL.DAT</td><td>WMAIL.DAT</td><td>processed</td><td></td>"
                "<td>2</td></tr>\n"
                "<tr id=\"e5\" data-entry=\"5\" data-state=\"processed\"><td>6</td>"
                "<td>TNET</td><td>HUB.CFG</td><td>HUB.CFG</td><td>processed</td><td>" +
                said[2] + "</td><td>1</td></tr>\n");
  // Only the processed entries have a column of the grid.
  std::vector<GridRow> rows = GridRows(outcome.page);
  ASSERT_FALSE(rows.empty());
  // Three of the five entries were processed: 1, 4 and 5.
  EXPECT_EQ(rows[0].cells.size(), 3u);
}

// Texts of the data files that look like markup stay text: no element of theirs, and no
// script but the page's own.
TEST(GridPageRunTest, MarkupInTheDataFilesIsShownAsText) {
  Files bbs;
  for (const auto& [name, file] : FullBbsFiles()) bbs[name] = file.bytes;
  // Each file brings its own trouble into the page: an element in a description, a quote that
  // would close an attribute, a reference and an element in one text, and control bytes.
  bbs["CONFDESC.DAT"] =
      ConfdescBytes({"<script>flag=1</script>", "General Chat", "Prog\x01ram \x82", "Ham Radio"});
  bbs["TOMCAT.CFG"] = "SHORTNAME = 1,\"><img src=x onerror=flag=1>\r\n";
  bbs["WMAIL.DAT"] = WildmailBytes({{"&amp;<b>", 1}, {"Anglers", 4}});
  bbs["GOMAIL.CFG"] = GomailBytes({{"x\ttab", 2, 0}});
  Outcome outcome = RunBbs(bbs, {"--html", "page.html"});
  ASSERT_EQ(outcome.status, 0);
  const std::string& page = outcome.page;
  // The first and the last "<script>" are the same one, so the data added none.
  EXPECT_EQ(page.find("<script>"), page.rfind("<script>"));
  EXPECT_EQ(page.find("<img"), std::string::npos);
  // The style's and the script's own texts aside, which may name an element.
  std::string body = Between(page, "<body>", "<script>");
  EXPECT_EQ(body.find("<b>"), std::string::npos);
  EXPECT_EQ(body.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("<td class=desc>&lt;script&gt;flag=1&lt;/script&gt;<td "), std::string::npos);
  // The short name is cut to ten characters as they are in the data, and escaped afterwards;
  // cutting the escaped text could split a reference in two.
  EXPECT_NE(page.find("<td class=short>&quot;&gt;&lt;img src<td"), std::string::npos);
  EXPECT_NE(page.find(">\u25CF &amp;amp;&lt;b&gt;<"), std::string::npos);
  EXPECT_NE(page.find("<td class=desc>Prog?ram \xC3\xA9<td "), std::string::npos);
  EXPECT_NE(page.find(">\u25CF \u2192TAB<"), std::string::npos);
  for (size_t at = 0; at < page.size(); ++at) {
    // Where char is signed, the bytes from 0x80 up would be negative and count as control bytes;
    // as part of a UTF-8 character they are allowed. The newline is the only control byte that the
    // page may hold.
    unsigned char byte = static_cast<unsigned char>(page[at]);
    EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F) << "at " << at;
  }
}

// With and without the page: the same report, screen, log, diagnostics and status, and the
// same claims table beside it.
void ExpectTheSameRunBesideThePage(const Files& bbs) {
  Outcome plain = RunBbs(bbs, {});
  Outcome claims = RunBbs(bbs, {"--claims", "claims.csv"});
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--html", "page.html"},
        std::vector<std::string>{"--claims", "claims.csv", "--html", "page.html"}}) {
    Outcome paged = RunBbs(bbs, arguments);
    EXPECT_EQ(paged.status, plain.status);
    EXPECT_EQ(paged.report, plain.report);
    EXPECT_EQ(paged.screen, plain.screen);
    EXPECT_EQ(paged.log, plain.log);
    EXPECT_EQ(paged.diagnostics, plain.diagnostics);
    // Without this the comparisons would also pass for a run that never wrote its page.
    EXPECT_TRUE(paged.page.ends_with("</html>\n"));
    // Only the longer list of arguments asks for the claims table as well; the shorter one has
    // none to compare.
    if (arguments.size() == 4) {
      EXPECT_EQ(paged.table, claims.table);
    }
  }
}

TEST(GridPageRunTest, AskingForThePageChangesNothingElse) {
  ExpectTheSameRunBesideThePage(SampleBbsFiles());
  ExpectTheSameRunBesideThePage(LargeBbsFiles(26));
}

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // Goes on one byte after each match, so matches that overlap are all counted: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// The largest BBS: 126,637 claims in a grid of 1,000 rows and 101 columns, its cells both
// of one mark (the class on the cell) and of mixed marks (a <b> per value), every one of
// them the claims table's, within 4 MiB.
TEST(GridPageRunTest, ThePageOfTheLargestBbsHoldsEveryClaimWithinFourMebibytes) {
  Outcome outcome = ExpectCellsAreTheClaims(LargeBbsFiles(26));
  // 4u << 20 is 4,194,304 bytes.
  EXPECT_LE(outcome.page.size(), 4u << 20);
  EXPECT_EQ(Occurrences(outcome.page, "<tr id=c"), 1000u);
  // Both ways of marking must occur, or the comparison above would have tried only one of them.
  EXPECT_GT(Occurrences(outcome.page, "<td><b class="), 0u);
  EXPECT_GT(Occurrences(outcome.page, "<td class=e>"), 0u);
}

TEST(GridPageRunTest, ToStandardOutputTakesThePlaceOfTheFinalScreen) {
  Outcome to_file = RunBbs(SampleBbsFiles(), {"--html", "page.html"});
  // Kept as an object and not run through RunBbs, because the file system is looked at after the
  // run.
  PageRun to_output(SampleBbsFiles(), {"--html", "-", "--claims", "claims.csv"});
  Outcome outcome = to_output.Go();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.page, to_file.page);
  EXPECT_EQ(outcome.screen, "<none>");
  EXPECT_EQ(outcome.report, to_file.report);
  EXPECT_NE(outcome.table, "<none>");
  // "-" must be taken as standard output and not as the name of a file in the BBS's folder.
  EXPECT_FALSE(to_output.files.Contents("/bbs/-"));
}

TEST(GridPageRunTest, ARunThatFailsWritesNoneAndLeavesAnOldOneAlone) {
  Files bbs = SampleBbsFiles();
  // Without this file the run ends with status 1. The old page is there in both runs, so that they
  // differ in the option alone.
  bbs.erase("MAKEWILD.DAT");
  bbs["page.html"] = "an old page";
  Outcome plain = RunBbs(bbs, {});
  Outcome paged = RunBbs(bbs, {"--html", "page.html"});
  EXPECT_EQ(paged.status, 1);
  EXPECT_EQ(paged.page, "an old page");
  EXPECT_EQ(paged.screen, plain.screen);
  EXPECT_EQ(paged.log, plain.log);
  EXPECT_EQ(paged.diagnostics, plain.diagnostics);
}

struct Unwritable {
  std::string name;
  std::string file;
  // Its text is expected only where no refusal is given below; otherwise the refusal takes its
  // place in the message.
  ErrorKind error;
  std::string why = "";  // the refusal, when the page is refused
};

// GoogleTest prints a failing case through this operator; without it the case would appear as its
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Unwritable& c) { return out << c.name; }

class UnwritablePageTest : public testing::TestWithParam<Unwritable> {};

// The message names the file and what the system said or why the page was refused; the
// run's status becomes 1 and the report is written all the same.
TEST_P(UnwritablePageTest, IsSaidOnStandardErrorWithStatusOne) {
  const Unwritable& c = GetParam();
  Outcome plain = RunBbs(SampleBbsFiles(), {});
  PageRun paged(SampleBbsFiles(), {"--html", c.file});
  // All the obstacles are set up for every case, and the case's file name decides which one the
  // run meets.
  paged.files.AddDirectory("/bbs/FOLDER");
  paged.files.AddFile("/bbs/LOCKED.HTM", "old");
  paged.files.SetReadOnly("/bbs/LOCKED.HTM");
  paged.files.FailWrite("/bbs/BROKEN.HTM", ErrorKind::kMediaError);
  paged.files.AddLink("/bbs/LINKED.HTM", "/bbs/HUB1.CFG");
  // Only the case that writes to standard output has it fail; the others must fail on their file.
  if (c.file == "-") paged.display.output_error = MakeHostError(ErrorKind::kMediaError);
  Outcome outcome = paged.Go();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.report, plain.report);
  EXPECT_EQ(outcome.log, "<none>");
  // The run's own diagnostics stay as they were, and the page's message comes after them as the
  // last line.
  std::vector<std::string> expected = plain.diagnostics;
  std::string target = c.file == "-" ? "standard output" : "\"" + c.file + "\"";
  expected.push_back("echogrid: cannot write the grid page to " + target + ": " +
                     (c.why.empty() ? SystemErrorText(MakeHostError(c.error)) : c.why));
  EXPECT_EQ(outcome.diagnostics, expected);
  // Holds for the case that names this input file directly and for the one that reaches it through
  // a link: neither may overwrite what the run reads.
  EXPECT_EQ(paged.files.Contents("/bbs/HUB1.CFG"), SampleBbsFiles().at("HUB1.CFG"));
  // A write that fails halfway must still close its file.
  EXPECT_EQ(paged.files.open_count(), 0);
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores. Where no refusal is given, the message carries the system's text for the error.
INSTANTIATE_TEST_SUITE_P(
    Files, UnwritablePageTest,
    testing::Values(Unwritable{"folder", "FOLDER", ErrorKind::kAccessDenied,
                               "it is no regular file"},
                    Unwritable{"read_only", "LOCKED.HTM", ErrorKind::kAccessDenied,
                               "it is write-protected: make it writable, or remove it"},
                    Unwritable{"missing_folder", "NOWHERE/page.html", ErrorKind::kFileNotFound},
                    Unwritable{"write_fails", "BROKEN.HTM", ErrorKind::kMediaError},
                    Unwritable{"an_input_file", "HUB1.CFG", ErrorKind::kAccessDenied,
                               "it is a file that this run reads"},
                    Unwritable{"linked_to_an_input_file", "LINKED.HTM", ErrorKind::kAccessDenied,
                               "it is a file that this run reads"},
                    Unwritable{"standard_output_closed", "-", ErrorKind::kMediaError}),
    [](const testing::TestParamInfo<Unwritable>& info) { return info.param.name; });

}  // namespace
}  // namespace echogrid
