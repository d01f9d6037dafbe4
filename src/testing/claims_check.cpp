/*
 * Checks a claims table against the report of the same run. ParseCsv turns the table into rows,
 * ReadReport turns the report's conference lines into UTF-8 fields, and ClaimsDisagreeWithReport
 * first walks the rows to collect tallies per conference, then walks the report lines to compare
 * them, so a report line without a row is checked too. A table that cannot be parsed or lacks its
 * header ends the check at once; later disagreements are gathered together.
 */
#include "testing/claims_check.h"

#include <map>
#include <set>
#include <utility>

#include "host/cp437.h"
#include "testing/full_bbs.h"

namespace echogrid {

namespace {

// The row checks index fields by this order: 3 is entry, 6 column, 7 hub, 8 role and 10 entries. A
// column moved here must move there too.
constexpr char kHeader[] =
    "conference,description,short_name,entry,kind,file,column,hub,role,claims,entries";

bool ValidUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (size_t next = 1; next < length; ++next) {
      if ((static_cast<unsigned char>(text[at + next]) >> 6) != 2) return false;
    }
    at += length;
  }
  return true;
}

// The first characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& text, size_t characters) {
  size_t at = 0;
  for (size_t taken = 0; at < text.size() && taken < characters; ++taken) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) >> 6) == 2) ++at;
  }
  return text.substr(0, at);
}

// For an all-blank text the search yields npos, and npos + 1 wraps to 0, so everything is erased.
std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Right-aligns to four characters and keeps the last ones: 12 becomes two blanks and 12, 12345
// becomes 2345.
std::string HubNumberText(const std::string& hub) {
  std::string text = "    " + hub;
  return text.substr(text.size() - 4);
}

struct ReportLine {
  bool cross_echo = false;
  std::string description, short_name, hub_number, hub_description;  // UTF-8
  bool filler = false;
};

// Offsets are the row's columns plus 4, as the number, colon and mark take the first five bytes:
// the short name in column 34 is at offset 38. Fields are cut before conversion, while one byte is
// still one column.
std::map<int, ReportLine> ReadReport(const std::string& report) {
  std::map<int, ReportLine> lines;
  for (std::string line : ConferenceLines(report)) {
    // Lines may come without trailing blanks, and substr throws when its start lies past the end.
    line.resize(81, ' ');
    ReportLine& read = lines[std::stoi(line.substr(0, 3))];
    read.cross_echo = line[4] == '*';
    read.description = Cp437ToUtf8(WithoutTrailingBlanks(line.substr(5, 25)));
    read.short_name = Cp437ToUtf8(WithoutTrailingBlanks(line.substr(38, 10)));
    read.hub_number = Cp437ToUtf8(line.substr(55, 4));
    read.hub_description = Cp437ToUtf8(WithoutTrailingBlanks(line.substr(62, 14)));
    read.filler = line.substr(62, 14) == " ............ ";
  }
  return lines;
}

}  // namespace

// was_quoted outlives the closing quote until the field ends, so only a comma or CR LF may follow
// it. Within quotes a doubled quote gives one, and commas and line ends are data. An empty text
// gives no records rather than a failure.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(const std::string& text) {
  if (!ValidUtf8(text)) return std::nullopt;
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, was_quoted = false;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      if (!field.empty() || was_quoted) return std::nullopt;
      quoted = was_quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
      was_quoted = false;
    } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      record.push_back(std::move(field));
      records.push_back(std::move(record));
      field.clear();
      record.clear();
      was_quoted = false;
      ++at;
    } else if (c == '\r' || c == '\n' || was_quoted) {
      return std::nullopt;
    } else {
      field += c;
    }
  }
  // Something pending here means an open quote or a last record without its CR LF.
  if (quoted || !field.empty() || !record.empty()) return std::nullopt;
  return records;
}

std::vector<std::string> ClaimsDisagreeWithReport(const std::string& table,
                                                  const std::string& report, bool values) {
  std::optional<std::vector<std::vector<std::string>>> rows = ParseCsv(table);
  if (!rows) return {"the table is not CSV in UTF-8"};
  if (rows->empty() || (*rows)[0] != ParseCsv(std::string(kHeader) + "\r\n")->at(0)) {
    return {"the table does not begin with its header"};
  }
  std::vector<std::string> findings;
  std::map<int, ReportLine> lines = ReadReport(report);
  std::set<int> cross_echoes;
  std::map<std::pair<int, std::string>, std::vector<std::string>> written;
  std::map<int, std::set<std::string>> entries;       // of each conference's rows
  std::map<int, std::set<std::string>> entry_counts;  // the entries fields of its rows
  for (size_t at = 1; at < rows->size(); ++at) {
    const std::vector<std::string>& row = (*rows)[at];
    std::string where = "row " + std::to_string(at) + ": ";
    if (row.size() != 11) {
      findings.push_back(where + "not eleven fields");
      continue;
    }
    int conference = std::stoi(row[0]);
    auto line = lines.find(conference);
    if (line == lines.end()) {
      findings.push_back(where + "no report line for conference " + row[0]);
      continue;
    }
    if (row[1] != line->second.description || row[2] != line->second.short_name) {
      findings.push_back(where + "description or short name not as in the report");
    }
    if (row[8] == "cross-echo") cross_echoes.insert(conference);
    // The list keeps duplicates, so that two wrote rows for one column count as two.
    if (row[8] == "wrote") written[{conference, row[6]}].push_back(row[7]);
    entries[conference].insert(row[3]);
    entry_counts[conference].insert(row[10]);
  }
  for (const auto& [conference, counts] : entry_counts) {
    std::string wanted = std::to_string(entries[conference].size());
    // The rows of a conference must agree on the count: rows of entries A, A and B need 2 in all
    // three. Differing values fail too, and the finding quotes just the first of them.
    if (counts != std::set<std::string>{wanted}) {
      findings.push_back("conference " + std::to_string(conference) + ": entries field '" +
                         *counts.begin() + "' where " + wanted + " entries claim it");
    }
  }
  for (const auto& [conference, line] : lines) {
    std::string where = "conference " + std::to_string(conference) + ": ";
    if (line.cross_echo != (cross_echoes.count(conference) == 1)) {
      findings.push_back(where + (line.cross_echo ? "asterisk without" : "cross-echo row without") +
                         (line.cross_echo ? " a cross-echo row" : " an asterisk"));
    }
    // Looking up a missing key adds an empty list; std::map keeps this reference valid through the
    // second lookup below.
    const std::vector<std::string>& numbers = written[{conference, "hub number"}];
    if (line.hub_number == "    "
            ? !numbers.empty()
            : numbers.size() != 1 || (values && HubNumberText(numbers[0]) != line.hub_number)) {
      findings.push_back(where + "hub number '" + line.hub_number + "' and " +
                         std::to_string(numbers.size()) + " wrote rows");
    }
    const std::vector<std::string>& descriptions = written[{conference, "hub description"}];
    bool empty = line.hub_description.empty() || line.filler;
    // The size test comes first so that descriptions[0] exists. The hub is cut to 14 characters
    // and then trimmed like the report's field: Lighthouse Network gives Lighthouse Net.
    if (empty ? !descriptions.empty()
              : descriptions.size() != 1 ||
                    (values && WithoutTrailingBlanks(Utf8Prefix(descriptions[0], 14)) !=
                                   line.hub_description)) {
      findings.push_back(where + "hub description '" + line.hub_description + "' and " +
                         std::to_string(descriptions.size()) + " wrote rows");
    }
  }
  return findings;
}

}  // namespace echogrid
