#include "run/grid_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/conference_row.h"
#include "host/cp437.h"
#include "host/replaced_file.h"
#include "hubs/tnet.h"
#include "run/grid_page_assets.h"
#include "run/grid_page_text.h"
#include "run/version.h"

namespace echogrid {

namespace {

constexpr char kMultiMark[] = "\u25C6";  // ◆
constexpr char kStarMark[] = "\u2731";   // ✱

// A row of the report padded with blanks to its whole length, so that every field can be
// read off it.
std::string WholeRow(const std::string& row) {
  std::string whole = row;
  if (whole.size() < static_cast<size_t>(kRowLength)) whole.resize(kRowLength, ' ');
  return whole;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

constexpr size_t kPartBytes = 262144;

using PageWriter = GridPageParts;

// Room in the part for `more` bytes after those it holds.
[[gnu::noinline]] void Grow(PageWriter& writer, size_t more) {
  writer.part.resize(std::max(writer.part.size() * 2, writer.used + more));
}

// The part's bytes are written in place: a page is made of many short pieces.
inline void Put(PageWriter& writer, std::string_view text) {
  if (writer.used + text.size() > writer.part.size()) Grow(writer, text.size());
  std::memcpy(writer.part.data() + writer.used, text.data(), text.size());
  writer.used += text.size();
}

void PutNumber(PageWriter& writer, int64_t number) {
  char digits[24];
  Put(writer,
      std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
}

// A text of the data files as the page shows it. Most are plain: their bytes are copied as
// they are looked at.
void PutText(PageWriter& writer, std::string_view data_bytes) {
  if (writer.used + data_bytes.size() > writer.part.size()) Grow(writer, data_bytes.size());
  char* at = writer.part.data() + writer.used;
  bool plain = true;
  for (char byte : data_bytes) {
    plain &= kPlainPageBytes[static_cast<uint8_t>(byte)];
    *at++ = byte;
  }
  if (plain) {
    writer.used += data_bytes.size();
    return;
  }
  writer.text.clear();
  AppendPageText(writer.text, data_bytes);
  Put(writer, writer.text);
}

constexpr uint8_t kLongHub = 255;  // the length byte of a hub whose length follows

// A claims row as the grid reads it.
struct GridClaim {
  uint16_t entry = 0;
  ClaimColumn column = ClaimColumn::kHubNumber;
  ClaimRole role = ClaimRole::kWrote;
  std::string_view hub;
};

size_t StoredSize(const ClaimRow& row) {
  return 4 + (row.hub_length < kLongHub ? 0 : 4) + row.hub_length;
}

char* PutByte(char* at, uint32_t byte) {
  *at = static_cast<char>(byte & 0xFF);
  return at + 1;
}

// Stores the row at `at` and gives the end of what it stored.
char* StoreClaim(char* at, const ClaimRow& row, std::string_view hub) {
  at = PutByte(at, row.entry);
  at = PutByte(at, row.entry >> 8);
  at = PutByte(at, static_cast<uint32_t>(row.column) << 4 | static_cast<uint32_t>(row.role));
  if (row.hub_length < kLongHub) {
    at = PutByte(at, row.hub_length);
  } else {
    at = PutByte(at, kLongHub);
    for (int shift = 0; shift < 32; shift += 8) at = PutByte(at, row.hub_length >> shift);
  }
  hub.copy(at, hub.size());
  return at + hub.size();
}

uint32_t ByteAt(std::string_view stored, size_t at) { return static_cast<uint8_t>(stored[at]); }

// Reads the claim stored at `at` and gives where the next one begins.
size_t ReadClaim(std::string_view stored, size_t at, GridClaim& claim) {
  claim.entry = static_cast<uint16_t>(ByteAt(stored, at) | ByteAt(stored, at + 1) << 8);
  claim.column = static_cast<ClaimColumn>(ByteAt(stored, at + 2) >> 4);
  claim.role = static_cast<ClaimRole>(ByteAt(stored, at + 2) & 0x0F);
  uint32_t length = ByteAt(stored, at + 3);
  at += 4;
  if (length == kLongHub) {
    length = 0;
    for (int shift = 0; shift < 32; shift += 8) length |= ByteAt(stored, at++) << shift;
  }
  claim.hub = stored.substr(at, length);
  return at + length;
}

// Where the claims of a conference's column stand in claims_by_conference.
size_t GroupOf(int conference, ClaimColumn column) {
  return static_cast<size_t>(conference) * 2 + static_cast<size_t>(column);
}

// The claims rows that count, stored by conference and column, the order of the claims
// kept within each, and how many conferences each entry claims.
void SortClaimsByConference(PageWriter& writer, const ClaimsRecord& claims) {
  std::vector<uint32_t>& starts = writer.group_starts;
  starts.assign(kClaimedConferences * 2 + 1, 0);
  writer.conferences_claimed.assign(claims.entries.size(), 0);
  // 1 + the entry whose claim on each conference was counted last: an entry's rows stand
  // together.
  std::vector<uint32_t> counted(kClaimedConferences, 0);
  for (const ClaimRow& row : claims.rows) {
    if (row.claims == 0) continue;
    starts[GroupOf(row.conference, row.column) + 1] += static_cast<uint32_t>(StoredSize(row));
    if (counted[row.conference] == row.entry + 1U) continue;
    counted[row.conference] = row.entry + 1U;
    ++writer.conferences_claimed[row.entry];
  }
  for (size_t group = 1; group < starts.size(); ++group) starts[group] += starts[group - 1];
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  writer.claims_by_conference.resize(starts.back());
  char* stored = writer.claims_by_conference.data();
  std::string_view hubs = claims.hub_texts;
  for (const ClaimRow& row : claims.rows) {
    if (row.claims == 0) continue;
    uint32_t& at = next[GroupOf(row.conference, row.column)];
    char* end = StoreClaim(stored + at, row, hubs.substr(row.hub_start, row.hub_length));
    at = static_cast<uint32_t>(end - stored);
  }
}

void IndexClaims(PageWriter& writer) {
  writer.entry_counts.assign(kClaimedConferences, 0);
  writer.group_starts.assign(kClaimedConferences * 2 + 1, 0);
  int most = 0;
  for (const PageEntry& entry : writer.page.entries) most = std::max(most, entry.position);
  writer.claims_entry_of.assign(static_cast<size_t>(most) + 1, -1);
  for (const PageEntry& entry : writer.page.entries) {
    if (!entry.processed) continue;
    writer.columns.push_back(&entry);
  }
  if (writer.claims == nullptr) return;
  const ClaimsRecord& claims = *writer.claims;
  writer.entry_counts = EntryCounts(claims);
  for (size_t entry = 0; entry < claims.entries.size(); ++entry) {
    int position = claims.entries[entry].position;
    if (position > 0 && position <= most) {
      writer.claims_entry_of[static_cast<size_t>(position)] = static_cast<int>(entry);
    }
  }
  SortClaimsByConference(writer, claims);
}

// How many conferences the entry of the claims record claims.
int ConferencesClaimed(const PageWriter& writer, int claims_entry) {
  return claims_entry < 0 ? 0 : writer.conferences_claimed[static_cast<size_t>(claims_entry)];
}

int ClaimsEntryOf(const PageWriter& writer, int position) {
  if (position < 0 || static_cast<size_t>(position) >= writer.claims_entry_of.size()) return -1;
  return writer.claims_entry_of[static_cast<size_t>(position)];
}

void PutHead(PageWriter& writer) {
  std::string_view bbs_name = writer.bbs_name;
  Put(writer,
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'sha256-");
  Put(writer, kGridPageCssSha256);
  Put(writer, "'; script-src 'sha256-");
  Put(writer, kGridPageJsSha256);
  Put(writer,
      "'; img-src 'none'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n<title>ECHOGRID: ");
  PutText(writer, bbs_name);
  Put(writer, "</title>\n<style>");
  Put(writer, kGridPageCss);
  Put(writer, "</style>\n</head>\n<body>\n<header>\n<h1 id=\"bbs\">");
  PutText(writer, bbs_name);
  Put(writer, "</h1>\n<p>Run of <time id=\"run-time\" datetime=\"");
  Put(writer, IsoTime(writer.page.time));
  Put(writer, "\">");
  Put(writer, ShownTime(writer.page.time));
  Put(writer, "</time>, ECHOGRID <span id=\"version\">");
  Put(writer, kVersion);
  Put(writer, "</span></p>\n</header>\n");
}

// The five sets of conferences that the summary counts and the lists name.
enum class Set { kListed, kFed, kMulti, kStar, kNone };

struct SetRow {
  Set set;
  std::string_view id;       // "listed": count-listed, list-listed
  std::string_view filter;   // the script's filter that shows the set; "" for none
  std::string_view counted;  // what the summary says of the count
  std::string_view title;    // the heading of the list
};

constexpr SetRow kSets[] = {
    {Set::kListed, "listed", "all", "conferences listed", "Conferences listed"},
    {Set::kFed, "fed", "", "fed by at least one entry", "Fed by at least one entry"},
    {Set::kMulti, "multi", "multi", "fed by two or more entries", "Fed by two or more entries"},
    {Set::kStar, "star", "star", "marked with an asterisk in the report",
     "Marked with an asterisk in the report"},
    {Set::kNone, "none", "none", "fed by none", "Fed by none"},
};

bool InSet(const PageWriter& writer, const ReportedConference& line, Set set) {
  int entries = writer.entry_counts[static_cast<size_t>(line.conference)];
  switch (set) {
    case Set::kListed:
      return true;
    case Set::kFed:
      return entries >= 1;
    case Set::kMulti:
      return entries >= 2;
    case Set::kStar:
      return line.cross_echo;
    case Set::kNone:
      return entries == 0;
  }
  return false;
}

int CountOf(const PageWriter& writer, Set set) {
  int count = 0;
  for (const ReportedConference& line : writer.page.lines)
    count += InSet(writer, line, set) ? 1 : 0;
  return count;
}

void PutSummary(PageWriter& writer) {
  Put(writer, "<nav id=\"summary\"><ul>\n");
  for (const SetRow& set : kSets) {
    Put(writer, "<li><a id=\"count-");
    Put(writer, set.id);
    Put(writer, "\" href=\"#list-");
    Put(writer, set.id);
    Put(writer, "\"");
    if (!set.filter.empty()) {
      Put(writer, " data-filter=\"");
      Put(writer, set.filter);
      Put(writer, "\"");
    }
    Put(writer, ">");
    PutNumber(writer, CountOf(writer, set.set));
    Put(writer, "</a> ");
    Put(writer, set.counted);
    Put(writer, "</li>\n");
  }
  Put(writer, "</ul></nav>\n");
}

void PutCell(PageWriter& writer, std::string_view text) {
  Put(writer, "<td>");
  Put(writer, text);
  Put(writer, "</td>");
}

void PutEntryRow(PageWriter& writer, const PageEntry& entry) {
  std::string_view state = entry.processed ? "processed" : "skipped";
  Put(writer, "<tr id=\"e");
  PutNumber(writer, entry.position);
  Put(writer, "\" data-entry=\"");
  PutNumber(writer, entry.position);
  Put(writer, "\" data-state=\"");
  Put(writer, state);
  Put(writer, "\">");
  PutCell(writer, std::to_string(entry.line_number));
  PutCell(writer, entry.kind);
  Put(writer, "<td>");
  PutText(writer, entry.name);
  Put(writer, "</td><td>");
  PutText(writer, entry.located);
  Put(writer, "</td>");
  PutCell(writer, state);
  Put(writer, "<td>");
  for (const std::string& warning : entry.warnings) {
    Put(writer, "<span class=\"warning\">");
    writer.text.clear();
    AppendHtmlEscaped(writer.text, warning);
    Put(writer, writer.text);
    Put(writer, "</span>");
  }
  Put(writer, "</td>");
  PutCell(writer,
          std::to_string(ConferencesClaimed(writer, ClaimsEntryOf(writer, entry.position))));
  Put(writer, "</tr>\n");
}

void PutEntries(PageWriter& writer) {
  Put(writer,
      "<section id=\"entries\"><h2>Entries</h2>\n<table id=\"entry-table\"><thead><tr>"
      "<th>Line</th><th>Kind</th><th>Name as written</th><th>File read</th><th>State</th>"
      "<th>Warnings</th><th>Conferences claimed</th></tr></thead>\n<tbody>\n");
  for (const PageEntry& entry : writer.page.entries) PutEntryRow(writer, entry);
  Put(writer, "</tbody></table>\n</section>\n");
}

constexpr char kLegend[] =
    "<div id=\"legend\"><p>A cell holds what the entry of its column claimed for the "
    "conference of its row, a value a line, each with its mark; the entry's hub numbers stand "
    "above a rule and its hub descriptions below it, or alone where it claimed no hub "
    "number:</p><ul>\n"
    "<li>\u25CF the value that the report shows</li>\n"
    "<li>\u2715 a value that the report does not show: the entry found the column taken "
    "(a cross-echo)</li>\n"
    "<li>\u25CB a value written and then replaced, as a tag is by a TNET entry's row of dots "
    "(/D)</li>\n"
    "<li>\u25C6 in the Mark column: fed by two or more entries</li>\n"
    "<li>\u2731 in the Mark column: marked with an asterisk (*) in the report, as more than "
    "one hub claims it</li>\n"
    "<li>\u2192 a tab in a tag; ? a control byte of the data files</li>\n"
    "</ul></div>\n";

constexpr char kControls[] =
    "<div id=\"controls\" hidden>\n"
    "<button type=\"button\" data-filter=\"all\" aria-pressed=\"true\">All</button>\n"
    "<button type=\"button\" data-filter=\"multi\" aria-pressed=\"false\">Fed by two or "
    "more</button>\n"
    "<button type=\"button\" data-filter=\"star\" aria-pressed=\"false\">Asterisk</button>\n"
    "<button type=\"button\" data-filter=\"none\" aria-pressed=\"false\">Fed by none</button>\n"
    "<label for=\"search\">Search</label> <input type=\"search\" id=\"search\">\n"
    "</div>\n";

void PutGridHead(PageWriter& writer) {
  Put(writer,
      "<div class=\"scroll\"><table id=\"grid\">\n<thead><tr><th class=\"mark\">Mark</th>"
      "<th class=\"num\">No.</th><th class=\"star\">*</th><th class=\"desc\">Description</th>"
      "<th class=\"short\">Short name</th>\n");
  for (const PageEntry* entry : writer.columns) {
    Put(writer, "<th class=\"entry\" data-entry=\"");
    PutNumber(writer, entry->position);
    Put(writer, "\"><button type=\"button\" aria-pressed=\"false\">");
    PutNumber(writer, entry->position);
    Put(writer, " ");
    Put(writer, entry->kind);
    Put(writer, " ");
    PutText(writer, entry->located);
    Put(writer, "</button></th>\n");
  }
  Put(writer, "</tr></thead>\n<tbody>\n");
}

// A mark by the claim's role: the class of a cell or of a value's <b>, and the symbol
// before each value.
constexpr std::string_view kMarkClasses[3] = {"s", "e", "r"};
constexpr std::string_view kMarkSymbols[3] = {"\u25CF ", "\u2715 ", "\u25CB "};

// The values of one cell: its hub numbers, then its descriptions, each in claim order.
struct CellValues {
  std::vector<GridClaim> numbers;
  std::vector<GridClaim> descriptions;
};

// A place in the claims of one conference's column, which stand in the order of the
// entries, and the end of them.
struct ClaimsCursor {
  size_t at;
  size_t end;
};

ClaimsCursor CursorOf(const PageWriter& writer, int conference, ClaimColumn column) {
  size_t group = GroupOf(conference, column);
  return ClaimsCursor{writer.group_starts[group], writer.group_starts[group + 1]};
}

// Adds the entry's claims from the cursor on to `values`, passing over those of the entries
// before it; the cursor is left after them.
void TakeClaimsOfEntry(const PageWriter& writer, ClaimsCursor& cursor, int claims_entry,
                       std::vector<GridClaim>& values) {
  std::string_view stored = writer.claims_by_conference;
  GridClaim claim;
  while (cursor.at < cursor.end) {
    size_t next = ReadClaim(stored, cursor.at, claim);
    if (claim.entry > claims_entry) break;
    cursor.at = next;
    if (claim.entry == claims_entry) values.push_back(claim);
  }
}

bool Shows(const std::vector<GridClaim>& values) {
  return std::any_of(values.begin(), values.end(),
                     [](const GridClaim& claim) { return claim.role == ClaimRole::kWrote; });
}

// The role that every value of the cell has, or none when they differ.
std::optional<ClaimRole> SharedRole(const CellValues& cell) {
  std::optional<ClaimRole> shared;
  for (const std::vector<GridClaim>* values : {&cell.numbers, &cell.descriptions}) {
    for (const GridClaim& claim : *values) {
      if (shared && *shared != claim.role) return std::nullopt;
      shared = claim.role;
    }
  }
  return shared;
}

// Values one after the other, a line each: as text when the cell's class marks them all,
// else each in a <b> of its mark's class.
void PutValues(PageWriter& writer, const std::vector<GridClaim>& values, bool marked_by_cell) {
  for (size_t at = 0; at < values.size(); ++at) {
    size_t role = static_cast<size_t>(values[at].role);
    if (at > 0) Put(writer, "<br>");
    if (!marked_by_cell) {
      Put(writer, "<b class=");
      Put(writer, kMarkClasses[role]);
      Put(writer, ">");
    }
    Put(writer, kMarkSymbols[role]);
    PutText(writer, values[at].hub);
    if (!marked_by_cell) Put(writer, "</b>");
  }
}

// A cell: <td>, with the class of its values' mark when they share one, then its hub
// numbers closed by a rule (<hr>) when it has any, then its descriptions.
void PutGridCell(PageWriter& writer, const CellValues& cell) {
  std::optional<ClaimRole> shared = SharedRole(cell);
  bool empty = cell.numbers.empty() && cell.descriptions.empty();
  if (shared && !empty) {
    Put(writer, "<td class=");
    Put(writer, kMarkClasses[static_cast<size_t>(*shared)]);
    Put(writer, ">");
  } else {
    Put(writer, "<td>");
  }
  PutValues(writer, cell.numbers, shared.has_value());
  if (!cell.numbers.empty()) Put(writer, "<hr>");
  PutValues(writer, cell.descriptions, shared.has_value());
}

// Each cell holds its entry's hub numbers, then the row of dots when that entry's hub
// number brought the dots that the report shows, then its descriptions, each in claim
// order. The cells stand in the order of the header's entries, which tells whose they are.
void PutGridCells(PageWriter& writer, const ReportedConference& line, bool dots) {
  ClaimsCursor numbers = CursorOf(writer, line.conference, ClaimColumn::kHubNumber);
  ClaimsCursor descriptions = CursorOf(writer, line.conference, ClaimColumn::kHubDescription);
  CellValues cell;
  for (const PageEntry* column : writer.columns) {
    cell.numbers.clear();
    cell.descriptions.clear();
    int claims_entry = ClaimsEntryOf(writer, column->position);
    if (claims_entry >= 0) {
      TakeClaimsOfEntry(writer, numbers, claims_entry, cell.numbers);
      if (dots && Shows(cell.numbers)) {
        cell.descriptions.push_back(GridClaim{0, ClaimColumn::kHubDescription, ClaimRole::kWrote,
                                              WithoutTrailingBlanks(kDescriptionFiller.substr(1))});
      }
      TakeClaimsOfEntry(writer, descriptions, claims_entry, cell.descriptions);
    }
    PutGridCell(writer, cell);
  }
}

// A row: its figures, its first five cells (the end tags of the cells left out, as HTML
// allows), then one cell per processed entry.
void PutGridRow(PageWriter& writer, const ReportedConference& line) {
  int entries = writer.entry_counts[static_cast<size_t>(line.conference)];
  bool multi = entries >= 2;
  std::string row = WholeRow(line.row);
  Put(writer, "<tr id=c");
  PutNumber(writer, line.conference);
  Put(writer, " data-conf=");
  PutNumber(writer, line.conference);
  Put(writer, " data-entries=");
  PutNumber(writer, entries);
  std::string classes = std::string(multi ? " multi" : "") + (line.cross_echo ? " star" : "") +
                        (entries == 0 ? " none" : "");
  if (classes.find(' ', 1) != std::string::npos) {
    Put(writer, " class=\"" + classes.substr(1) + "\"");
  } else if (!classes.empty()) {
    Put(writer, " class=" + classes.substr(1));
  }
  Put(writer, "><td class=mark>");
  if (multi) Put(writer, kMultiMark);
  if (line.cross_echo) Put(writer, kStarMark);
  Put(writer, "<td class=num>");
  PutNumber(writer, line.conference);
  Put(writer, line.cross_echo ? "<td class=star>*" : "<td class=star>");
  Put(writer, "<td class=desc>");
  PutText(writer, WithoutTrailingBlanks(FieldOf(row, kDescriptionField)));
  Put(writer, "<td class=short>");
  PutText(writer, WithoutTrailingBlanks(FieldOf(row, kShortNameField)));
  PutGridCells(writer, line, FieldOf(row, kHubDescriptionField) == kDescriptionFiller);
  Put(writer, "</tr>\n");
}

void PutLists(PageWriter& writer) {
  Put(writer, "<section id=\"lists\">\n");
  for (const SetRow& set : kSets) {
    Put(writer, "<section id=\"list-");
    Put(writer, set.id);
    Put(writer, "\"><h2>");
    Put(writer, set.title);
    Put(writer, "</h2><p>");
    bool first = true;
    for (const ReportedConference& line : writer.page.lines) {
      if (!InSet(writer, line, set.set)) continue;
      Put(writer, first ? "<a href=\"#c" : ", <a href=\"#c");
      PutNumber(writer, line.conference);
      Put(writer, "\">");
      PutNumber(writer, line.conference);
      Put(writer, "</a>");
      first = false;
    }
    Put(writer, "</p></section>\n");
  }
  Put(writer, "</section>\n");
}

// The page up to the grid's first row.
void PutPageHead(PageWriter& writer) {
  PutHead(writer);
  PutSummary(writer);
  PutEntries(writer);
  Put(writer, "<section id=\"grid-section\"><h2>Grid</h2>\n");
  Put(writer, kLegend);
  Put(writer, kControls);
  PutGridHead(writer);
}

// The grid's rows from next_line on, as many as fill a part.
void PutGridRows(PageWriter& writer) {
  while (writer.next_line < writer.page.lines.size() && writer.used < kPartBytes) {
    PutGridRow(writer, writer.page.lines[writer.next_line++]);
  }
}

// The page after the grid's last row.
void PutPageEnd(PageWriter& writer) {
  Put(writer, "</tbody></table></div>\n</section>\n");
  PutLists(writer);
  Put(writer, "<script>");
  Put(writer, kGridPageJs);
  Put(writer, "</script>\n</body>\n</html>\n");
}

}  // namespace

GridPageParts::GridPageParts(const GridPageRecord& page, const ClaimsRecord* claims,
                             std::string_view bbs_name)
    : page(page), claims(claims), bbs_name(bbs_name) {
  IndexClaims(*this);
  part.resize(kPartBytes + kPartBytes / 4);
}

std::string_view NextGridPagePart(GridPageParts& parts) {
  parts.used = 0;
  while (parts.used == 0 && parts.stage < 3) {
    switch (parts.stage) {
      case 0:
        PutPageHead(parts);
        parts.stage = 1;
        break;
      case 1:
        PutGridRows(parts);
        if (parts.next_line == parts.page.lines.size()) parts.stage = 2;
        break;
      default:
        PutPageEnd(parts);
        parts.stage = 3;
        break;
    }
  }
  return std::string_view(parts.part.data(), parts.used);
}

std::string GridPageHtml(const GridPageRecord& page, const ClaimsRecord* claims,
                         std::string_view bbs_name) {
  GridPageParts parts(page, claims, bbs_name);
  std::string html;
  for (std::string_view part; !(part = NextGridPagePart(parts)).empty();) html += part;
  return html;
}

HostError WriteGridPage(const GridPageRecord& page, const ClaimsRecord* claims,
                        std::string_view bbs_name, Host& host, const OutputGuard& guard,
                        std::string& refusal) {
  GridPageParts parts(page, claims, bbs_name);
  PartsOutput out;
  OutputName output{page.file_name, std::string(kGridPageWhat)};
  HostError error = BeginPartsOutput(host, output, guard, out, refusal);
  for (std::string_view part; error.ok() && !(part = NextGridPagePart(parts)).empty();) {
    error = WritePart(host, out, part);
  }
  return error.ok() ? FinishPartsOutput(host, out, refusal) : error;
}

}  // namespace echogrid
