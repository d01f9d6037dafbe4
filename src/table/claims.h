// The claims table: the hub readers record each claim they make on a conference row's hub
// columns; claims of one entry that agree in every column make one row, kept in the order
// of their first claim, so that memory grows with the rows and never with the claims. The
// table is written as CSV (RFC 4180, UTF-8, CR LF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/claim_sink.h"
#include "host/host.h"
#include "host/output_guard.h"

namespace echogrid {

constexpr int kClaimedConferences = 1000;

// One row of the table: the claims of one entry that agree in every column.
struct ClaimRow {
  uint32_t hub_start = 0;  // the claim's value, in ClaimsRecord::hub_texts
  uint32_t hub_length = 0;
  uint32_t claims = 0;  // 0 for a row merged into an earlier one: it is not written
  uint16_t conference = 0;
  uint16_t entry = 0;  // in ClaimsRecord::entries
  ClaimColumn column = ClaimColumn::kHubNumber;
  ClaimRole role = ClaimRole::kWrote;
};

// The control entry whose reader makes the claims.
struct ClaimEntry {
  int position = 0;        // in ECHOGRID.CFG, 1 for the first entry
  uint32_t first_row = 0;  // its rows stand from here on, before those of the next entry
  std::string kind;        // TNET, WILDMAIL, GOMAIL or POSTLINK
  std::string file;        // the hub file's name as the entry gives it
};

// Columns 1-25 and 34-43 of a claimed conference's row, as its first claim found them.
struct ClaimedConference {
  bool claimed = false;
  std::string description;
  std::string short_name;
};

// The index that finds a row by all its columns: its numbers (conference, entry, column and
// role in one word) and its hub. A claim is looked up by a view of its columns, so that only
// a new row copies its hub into the index. This is a std::unordered_map: an index of open
// addressing of its own was not measurably faster (docs/performance.md, "The claims table").
struct ClaimKey {
  uint64_t numbers = 0;
  std::string hub;
};
struct ClaimKeyView {
  // A key converts to its view, as a string does to a string_view.
  ClaimKeyView(const ClaimKey& key) : numbers(key.numbers), hub(key.hub) {}
  ClaimKeyView(uint64_t numbers, std::string_view hub) : numbers(numbers), hub(hub) {}
  uint64_t numbers;
  std::string_view hub;
};
struct ClaimKeyHash {
  using is_transparent = void;
  size_t operator()(ClaimKeyView key) const;
};
struct ClaimKeyEqual {
  using is_transparent = void;
  bool operator()(ClaimKeyView a, ClaimKeyView b) const {
    return a.numbers == b.numbers && a.hub == b.hub;
  }
};
using ClaimIndex = std::unordered_map<ClaimKey, uint32_t, ClaimKeyHash, ClaimKeyEqual>;

// The record of a run asked for the table; the run's top makes it and hands it to the run
// as the run's ClaimSink.
struct ClaimsRecord final : ClaimSink {
  // An empty record whose table is to go to file_name ("-": standard output; "": nowhere,
  // the record is kept for the grid page alone).
  explicit ClaimsRecord(std::string_view file_name);

  // Records one claim of the entry under way. A write into a column whose value an earlier
  // claim wrote makes that claim's row a replaced one.
  // REQUIRES: BeginEntryClaims was called.
  void Claim(int conference, std::string_view row, ClaimColumn column, std::string_view hub,
             ClaimRole role) override;
  // The claim whose value stands in the column, if any, has its row become a replaced one.
  void Replaced(int conference, ClaimColumn column) override;

  std::string file_name;                       // where the table goes; "-" for standard output
  std::vector<ClaimEntry> entries;             // the last one is the entry under way
  std::vector<ClaimedConference> conferences;  // conferences 0 to 999, once a claim is made
  std::vector<ClaimRow> rows;                  // in the order of their first claim
  std::string hub_texts;
  // Rows of different entries never agree, and most claims are the first of their entry for
  // their conference and column: such a claim is a new row, found through entry_groups.
  // Only the rows of a conference and column that the entry claims again are entered in
  // entry_index, small enough to stay in the cache. The rows whose value was replaced, of
  // any entry, are found in replaced_index.
  std::vector<uint32_t> entry_groups;  // for each conference and column: 1 + the position of
                                       // the entry's first row for them (0 none), and the top
                                       // bit once their rows are in entry_index
  ClaimIndex entry_index;
  ClaimIndex replaced_index;
  // For each conference and column, 1 + the position of the row that wrote the value that
  // stands there now, 0 when none did.
  std::vector<uint32_t> written;
};

// For each conference 0 to 999 (the index), the number of control entries that claim it, in
// any column and any role; two entries that name the same file count as two.
std::vector<int> EntryCounts(const ClaimsRecord& claims);

// The claims that follow are those of the control entry at position (1 for the first).
void BeginEntryClaims(ClaimsRecord& claims, int position, std::string_view kind,
                      std::string_view file);

// Writing the table in parts: the header row first, then the rows in order, each ending with
// the number of entries that claim its conference (EntryCounts), each field in
// UTF-8 (the record's texts are code page 437, converted as the screen shows them) and
// quoted where it holds a comma or a quote. The description, the short name and the hub
// have their bytes as the report writes them (ReportByte in table/report.h), so that a
// control byte of theirs is "?" in both, and no field holds a line end.
struct ClaimsCsv {
  explicit ClaimsCsv(const ClaimsRecord& claims);

  const ClaimsRecord& claims;
  size_t next_row = 0;
  bool header_written = false;
  std::string part;  // the part under way, its first `used` bytes
  size_t used = 0;
  std::vector<std::string> conference_fields;  // "conference,description,short_name,"
  std::vector<std::string> entry_fields;       // "entry,kind,file,"
  std::vector<int> entry_counts;               // EntryCounts of the record
};

// The next part of the table (up to 256 KiB, or one longer row); empty once the table is
// complete. It stays as it is until the next call.
std::string_view NextClaimsCsvPart(ClaimsCsv& csv);

// Writes the whole table to standard output for "-", or else in place of the record's file
// as the report replaces its old file: nothing of it is left when it cannot be written
// whole. It is never written onto a file of the guard; refusal then says why. Returns
// kNoError or the host's error.
HostError WriteClaimsTable(const ClaimsRecord& claims, Host& host, const OutputGuard& guard,
                           std::string& refusal);

}  // namespace echogrid
