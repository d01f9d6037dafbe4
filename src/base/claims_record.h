// The claims record of a run: every claim that the hub readers make on a conference row's
// hub columns, gathered as the rows of the claims table. It stays empty unless the run was
// asked for the table; table/claims.h fills and writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace echogrid {

enum class ClaimColumn : uint8_t { kHubNumber, kHubDescription };

enum class ClaimRole : uint8_t {
  kWrote,      // the claim filled the column
  kCrossEcho,  // the claim found the column taken and flagged the conference
  kReplaced,   // the claim filled the column, and a later write replaced its value
};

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

// Open addressing over rows by all their columns: each slot holds the upper 32 bits of the
// row's hash above 1 + the row's position; 0 is an empty slot.
struct ClaimIndex {
  std::vector<uint64_t> slots;
  size_t rows = 0;  // rows entered
};

struct ClaimsRecord {
  bool on = false;                             // the run was asked for the table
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

}  // namespace echogrid
